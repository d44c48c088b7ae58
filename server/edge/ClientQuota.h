#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

// Each client's share of the connection slots and of the request bytes held while they arrive,
// counted per address group (AddressGroup.h). A group never holds more than its share; when all
// the room is taken, a newcomer gets it from the group holding most, whose connection making the
// least progress is dropped. So no client can make another be turned away.
class ClientQuota
{
public:
    struct Limits
    {
        std::size_t connections;
        std::size_t connectionsPerGroup;
        std::size_t bytes;
        std::size_t bytesPerGroup;
    };
    // How far a connection has got with its request; `settled` for one that must not be dropped
    // (its request is being answered).
    using Progress = std::function<std::uint64_t(std::uint64_t id)>;
    static constexpr std::uint64_t settled = std::numeric_limits<std::uint64_t>::max();

    struct Decision
    {
        bool granted = false;
        std::vector<std::uint64_t> dropped; // to be closed now; no longer counted
    };

    ClientQuota(Limits limits, Progress progress);

    // A new connection of `group`.
    Decision admit(std::uint64_t id, const std::string &group);
    // The connection now holds `bytes` of request. Refused: it must give up its request.
    Decision hold(std::uint64_t id, std::size_t bytes);
    void leave(std::uint64_t id);

    std::size_t connections() const { return m_clients.size(); }
    std::size_t heldBytes() const { return m_bytes; }

private:
    struct Client
    {
        std::string group;
        std::size_t bytes = 0;
    };
    struct Group
    {
        std::size_t connections = 0;
        std::size_t bytes = 0;
    };

    // The connection to drop for room: of the group holding most by `measure` (more than `own`),
    // the one making the least progress (the oldest of equals), or of the next group when none of
    // its can be dropped; 0 for none.
    std::uint64_t victim(const std::string &own, std::size_t Group::*measure) const;
    std::uint64_t leastProgress(const std::string &group, bool holdingBytes) const;

    Limits m_limits;
    Progress m_progress;
    std::unordered_map<std::uint64_t, Client> m_clients;
    std::unordered_map<std::string, Group> m_groups;
    std::size_t m_bytes = 0;
};
