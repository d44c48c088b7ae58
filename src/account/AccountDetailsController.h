#pragma once

#include "AlertView.h"
#include "NavigationController.h"
#include "TableRowModel.h"
#include "TableScreen.h"

#include <QPointer>
#include <QStringList>

class ProgressRequest;
class SoapConnection;
struct ServiceCall;

// What the personal and the bank information screens share: a fixed list of labelled rows
// whose values one request fills, and the way that request ends in failure. Each screen
// loads in its own order and reads its own answer.
class AccountDetailsController : public TableScreen
{
    Q_OBJECT
    Q_PROPERTY(TableRowModel *mTableView READ mTableView NOTIFY mTableViewChanged)

public:
    explicit AccountDetailsController(QObject *parent = nullptr);

    const QStringList &nameArray() const { return m_nameArray; }
    const QStringList &valueArray() const { return m_valueArray; }
    // The table's rows; nullptr until the screen has built its table.
    TableRowModel *mTableView() const { return m_tableView; }

    SoapConnection *connection() const;
    QByteArray responseSOAPData() const;

    int tableViewNumberOfRowsInSection(int section) const override;
    TableRow tableViewCellForRowAtIndexPath(int section, int row) const override;

    virtual void connectionDidFinishLoading(const QByteArray &responseSOAPData) = 0;
    void connectionDidFailWithError(const QString &errorDescription);

    static constexpr const char *progressMessage = "数据请求中，请稍后...";

signals:
    void mTableViewChanged();

protected:
    // The labels, each with an empty value.
    void fillRows(const QStringList &names);
    void createTableView();
    // Values beyond the labels are dropped; missing ones stay empty.
    void setValues(const QStringList &values);
    // Starts the call and, when it is under way, shows the progress alert; a call that could
    // not be started leaves none on screen.
    void startRequest(const ServiceCall &call);
    // The progress alert of the request in flight; null otherwise.
    AlertView *progressAlert() const;

private:
    void reloadData();

    QStringList m_nameArray;
    QStringList m_valueArray;
    QPointer<TableRowModel> m_tableView;
    ProgressRequest *m_request;
};
