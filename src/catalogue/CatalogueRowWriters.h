#pragma once

#include "TableReplacement.h"

// Elements of the downloaded catalogue ("id", texts, "isLeaf", "parentId") into busi_info.
class BusiInfoRowWriter : public RowWriter
{
public:
    const char *deleteStatement() const override;
    const char *insertStatement() const override;
    void beforeRows(qsizetype count) const override;
    bool bind(PreparedStatement &insert, const QJsonObject &element) const override;
};

// Elements of the downloaded hot list ("busiCode") into busi_top.
class HotListRowWriter : public RowWriter
{
public:
    const char *deleteStatement() const override;
    const char *insertStatement() const override;
    bool bind(PreparedStatement &insert, const QJsonObject &element) const override;
    void afterInsert(qsizetype index) const override;
};
