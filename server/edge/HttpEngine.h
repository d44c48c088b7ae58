#pragma once

#include "ConnectionHub.h"

#include <httplib.h>

#include <string>

// The HTTP library's request reading, routing and answer writing, applied to one complete
// request held in memory; the network side is ConnectionHub's. Routes are added as on any
// httplib::Server; nothing listens on its own socket.
class HttpEngine : public httplib::Server
{
public:
    HttpEngine();

    ConnectionHub::Answer answer(const std::string &request, const Peer &peer, bool last);
    // From inside a handler: the connection closes once this answer has left.
    static void closeAfterAnswer();
};
