#pragma once

// The values the build was configured with (see cmake/Settings.cmake).
namespace BuildSettings {
extern const char *const serviceEndpointURL;
extern const char *const payloadKey;
extern const char *const payloadIV;
extern const char *const smsServiceNumber;
extern const char *const bankRegistrationNumber;
extern const char *const hotlineNumber;
extern const char *const websiteURL;
extern const char *const reachabilityHost;
extern const char *const appVersion;
} // namespace BuildSettings
