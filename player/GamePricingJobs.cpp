// The speed-up prices of production queues, apart from the rest of the pricing because they need the queue.
#include <algorithm>
#include <cmath>

#include "entities/components/ComponentJobQueueData.h"
#include "entities/components/EntityJob.h"
#include "player/GamePricing.h"

double GamePricing::SpeedUpPrice(const EntityJob* job) {
    return job ? SpeedUpPrice(job->Timer()) : 0.0;
}

double GamePricing::SpeedUpPrice(const ComponentJobQueueData* queue) {
    return queue ? SpeedUpPrice(queue->GetCurrentJob()) : 0.0;
}

// Sums the full price of each queue first and applies the discount once to the total. Null queues
// and queues without a job add 0.
double GamePricing::SpeedUpPrice(std::span<ComponentJobQueueData* const> queues) {
    double sum = 0.0;
    for (const ComponentJobQueueData* queue : queues)
        sum += SpeedUpPrice(queue);
    if (sum <= 0.1) return 0.0;
    // With a discount of 0.2 a sum of 12 becomes 9.6 and is floored to 9. The lower limit of 0
    // keeps a discount above 1 from giving a negative price.
    const float keep = 1.0f - MassSpeedUpDiscount(queues);
    return std::max(0.0, std::floor(sum * static_cast<double>(keep)));
}

float GamePricing::MassSpeedUpDiscount(std::span<ComponentJobQueueData* const> queues) {
    GamePricing* pricing = instance();
    bool any = false;
    // One queue that is not null is enough for a discount; an empty span or one of nulls alone
    // gives 0.
    for (const ComponentJobQueueData* queue : queues)
        any = any || queue != nullptr;
    if (!pricing || !any) return 0.0f;
    return static_cast<float>(pricing->MassDiscountDefault.Evaluate({{"NUM", static_cast<double>(queues.size())}}));
}
