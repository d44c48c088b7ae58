#include "AccountDetailsController.h"

#include "AlertView.h"
#include "KeyChainUtil.h"
#include "NavigationController.h"
#include "ProgressRequest.h"
#include "ServiceOperations.h"
#include "SoapConnection.h"

AccountDetailsController::AccountDetailsController(QObject *parent)
    : TableScreen(parent)
    , m_request(new ProgressRequest(ProgressRequest::AlertOrder::AfterStart, this))
{
    connect(m_request, &ProgressRequest::finished, this,
        [this](const QByteArray &data) { connectionDidFinishLoading(data); });
    connect(m_request, &ProgressRequest::failed, this, &AccountDetailsController::connectionDidFailWithError);
}

SoapConnection *AccountDetailsController::connection() const
{
    return m_request->connection();
}

AlertView *AccountDetailsController::progressAlert() const
{
    return m_request->progressAlert();
}

QByteArray AccountDetailsController::responseSOAPData() const
{
    return connection()->responseSOAPData();
}

int AccountDetailsController::tableViewNumberOfRowsInSection(int) const
{
    return int(m_nameArray.size());
}

TableRow AccountDetailsController::tableViewCellForRowAtIndexPath(int, int row) const
{
    TableRow cell;
    cell.text = m_nameArray.value(row);
    cell.detailText = m_valueArray.value(row);
    return cell;
}

void AccountDetailsController::fillRows(const QStringList &names)
{
    m_nameArray = names;
    // One empty value per label keeps both lists the same length, which setValues relies on.
    m_valueArray = QStringList(names.size(), QString(""));
    reloadData();
}

void AccountDetailsController::createTableView()
{
    if (m_tableView)
        return;
    m_tableView = newTable();
    emit mTableViewChanged();
}

void AccountDetailsController::setValues(const QStringList &values)
{
    // The existing rows set the bounds: with 3 labels and 2 values, row 2 gets an empty text, and
    // with 4 values the last is not read.
    for (qsizetype row = 0; row < m_valueArray.size(); ++row)
        m_valueArray[row] = values.value(row);
    reloadData();
}

void AccountDetailsController::reloadData()
{
    // The labels and values wait for the table the screen builds.
    if (m_tableView)
        m_tableView->reloadData();
}

void AccountDetailsController::startRequest(const ServiceCall &call)
{
    m_request->start(call, QString::fromUtf8(progressMessage));
}

void AccountDetailsController::connectionDidFailWithError(const QString &)
{
    // The connection has logged the error's description.
    ProgressRequest::showNetworkFailure();
}
