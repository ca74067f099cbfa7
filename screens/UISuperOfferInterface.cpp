#include "screens/UISuperOfferInterface.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(UISuperOfferInterface, WindowBase)

void UISuperOfferInterface::OnOpen() {
    WindowBase::OnOpen();
    ++openCount_;
}
