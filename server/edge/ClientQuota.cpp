#include "ClientQuota.h"

#include <algorithm>

ClientQuota::ClientQuota(Limits limits, Progress progress)
    : m_limits(limits)
    , m_progress(std::move(progress))
{ }

ClientQuota::Decision ClientQuota::admit(std::uint64_t id, const std::string &group)
{
    Decision decision;
    const auto found = m_groups.find(group);
    const Group current = found == m_groups.end() ? Group {} : found->second;
    if (current.connections >= m_limits.connectionsPerGroup)
        return decision;
    while (m_clients.size() >= m_limits.connections) {
        const std::uint64_t dropped = victim(group, &Group::connections);
        if (dropped == 0)
            return decision;
        leave(dropped);
        decision.dropped.push_back(dropped);
    }
    m_clients.emplace(id, Client { group, 0 });
    ++m_groups[group].connections;
    decision.granted = true;
    return decision;
}

ClientQuota::Decision ClientQuota::hold(std::uint64_t id, std::size_t bytes)
{
    Decision decision;
    const auto found = m_clients.find(id);
    if (found == m_clients.end())
        return decision;
    Client &client = found->second;
    Group &group = m_groups[client.group];
    if (bytes > client.bytes) {
        const std::size_t more = bytes - client.bytes;
        if (group.bytes + more > m_limits.bytesPerGroup)
            return decision;
        while (m_bytes + more > m_limits.bytes) {
            const std::uint64_t dropped = victim(client.group, &Group::bytes);
            if (dropped == 0)
                return decision;
            leave(dropped);
            decision.dropped.push_back(dropped);
        }
    }
    group.bytes = group.bytes - client.bytes + bytes;
    m_bytes = m_bytes - client.bytes + bytes;
    client.bytes = bytes;
    decision.granted = true;
    return decision;
}

void ClientQuota::leave(std::uint64_t id)
{
    const auto found = m_clients.find(id);
    if (found == m_clients.end())
        return;
    const auto group = m_groups.find(found->second.group);
    group->second.bytes -= found->second.bytes;
    m_bytes -= found->second.bytes;
    if (--group->second.connections == 0)
        m_groups.erase(group);
    m_clients.erase(found);
}

std::uint64_t ClientQuota::victim(const std::string &own, std::size_t Group::*measure) const
{
    const auto ownGroup = m_groups.find(own);
    const std::size_t ownShare = ownGroup == m_groups.end() ? 0 : ownGroup->second.*measure;
    std::vector<std::pair<std::size_t, const std::string *>> larger;
    for (const auto &[name, group] : m_groups) {
        if (name != own && group.*measure > ownShare)
            larger.emplace_back(group.*measure, &name);
    }
    std::sort(larger.begin(), larger.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[share, name] : larger) {
        if (const std::uint64_t id = leastProgress(*name, measure == &Group::bytes))
            return id;
    }
    return 0;
}

std::uint64_t ClientQuota::leastProgress(const std::string &group, bool holdingBytes) const
{
    std::uint64_t victim = 0;
    std::uint64_t least = settled;
    for (const auto &[id, client] : m_clients) {
        if (client.group != group || (holdingBytes && client.bytes == 0))
            continue;
        const std::uint64_t progress = m_progress(id);
        if (progress < least || (progress == least && progress != settled && id < victim)) {
            least = progress;
            victim = id;
        }
    }
    return victim;
}
