#pragma once

#include <QString>

#include <cstdint>

// One catalogue entry: a category or a business (isLeaf == 1). Reads from the store leave
// parentId at 0.
struct BusiInfo
{
    std::int32_t parentId = 0;
    std::int32_t busiId = 0;
    QString busiName;
    QString busiCode;
    QString busiIcon;
    QString busiDesc;
    QString busiAlias;
    QString busiMoney;
    std::int32_t isLeaf = 0;
};
