#include "ServiceSettings.h"

#include "ClientSettings.h"

ServiceSettings ServiceSettings::fromClientSettings()
{
    ServiceSettings settings;
    settings.payloadKey = ClientSettings::payloadKey();
    settings.payloadIV = ClientSettings::payloadIV();
    settings.smsServiceNumber = ClientSettings::smsServiceNumber();
    return settings;
}
