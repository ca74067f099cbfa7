#pragma once

#include <string>

// The settings window. So far only the issue report, which the profile's report dialog opens.
class UISettingsInterface {
public:
    // Opens a mail message to the help address through the device bridge: the subject names the own player's
    // user id; the body holds the additional text, the last load error, the save blockers, the device report and
    // the raw Base64 text of the stored save. Nothing is sent by the game itself.
    static void MakeReport(const std::string& additionalInfo);
};
