#pragma once

#include "AlertView.h"
#include "BackgroundWork.h"
#include "NavigationController.h"
#include "RecommendRecords.h"
#include "RecordsChart.h"
#include "RecordsChartModel.h"
#include "TableRowModel.h"
#include "TableScreen.h"

#include <QPointer>
#include <QStringList>

class ActionSheet;
class PickerController;
class ProgressRequest;
class SoapConnection;

// The agent's recommendation records, month by month, over a range of months chosen with the
// year-and-month chooser in a sheet.
class UserQueryController : public TableScreen
{
    Q_OBJECT
    Q_CLASSINFO("view", "account/UserQueryView.qml")
    Q_PROPERTY(QString startDateText READ startDateText WRITE setStartDateText NOTIFY startDateTextChanged)
    Q_PROPERTY(QString endDateText READ endDateText WRITE setEndDateText NOTIFY endDateTextChanged)
    Q_PROPERTY(QStringList subviews READ subviews NOTIFY subviewsChanged)
    Q_PROPERTY(TableRowModel *resultsTable READ resultsTable NOTIFY subviewsChanged)
    Q_PROPERTY(RecordsChartModel *resultsChart READ resultsChart NOTIFY subviewsChanged)
    Q_PROPERTY(bool showsChart READ showsChart WRITE setShowsChart NOTIFY showsChartChanged)

public:
    enum FieldTag { StartDateTag = 1, EndDateTag = 2 };
    enum SheetButton { ConfirmButton = 0, CancelButton = 1 };
    static constexpr int firstYear = 2010;
    static constexpr int lastListedYear = 2025;
    static constexpr int resultRowHeight = 50;
    // The form's four children; shown results add the table and its title.
    static constexpr int formSubviewCount = 4;

    explicit UserQueryController(QObject *parent = nullptr);

    // The years from 2010 on, reaching the current year even after 2025.
    static QStringList yearList(int currentYear);
    static QStringList monthNames();
    static QStringList monthCodes();

    const QStringList &yearMArr() const { return m_yearMArr; }
    const QStringList &monthMArr() const { return m_monthMArr; }
    const QStringList &monthDigitArr() const { return m_monthDigitArr; }
    PickerController *datePicker() const { return m_datePicker; }
    ActionSheet *myActionSheet() const { return m_myActionSheet; }
    int textFieldTag() const { return m_textFieldTag; }
    AlertView *recordsInfoAlert() const;
    SoapConnection *connection() const;

    QString startDateText() const { return m_startDateText; }
    void setStartDateText(const QString &text);
    QString endDateText() const { return m_endDateText; }
    void setEndDateText(const QString &text);

    const QStringList &resultData() const { return m_resultData; }
    const QStringList &resultDataParm() const { return m_resultDataParm; }
    // The view's children by name, in order.
    QStringList subviews() const { return m_subviews; }
    // The results table on screen; nullptr when none is.
    TableRowModel *resultsTable() const { return m_resultsTable; }
    // The same results as a bar chart, beside the table; nullptr when no results are shown.
    RecordsChartModel *resultsChart() const { return m_resultsChart; }
    // Whether the results show as the chart ("图表") rather than the table ("列表"); kept from
    // query to query.
    bool showsChart() const { return m_showsChart; }
    void setShowsChart(bool chart);

    // The agent tapped the month field with that tag.
    Q_INVOKABLE void textFieldDidBeginEditing(int tag);
    void actionSheet(ActionSheet *sheet, int buttonIndex);
    bool timeCheckBeginTime(int begin, int end) const { return begin <= end; }
    Q_INVOKABLE void searchButtonPressed();

    int tableViewNumberOfRowsInSection(int section) const override;
    int tableViewHeightForRowAtIndexPath(int row) const;
    TableRow tableViewCellForRowAtIndexPath(int section, int row) const override;

    // Decodes the answer off the UI thread (an answer may be megabytes), under the progress
    // alert, then shows it.
    void connectionDidFinishLoading(const QByteArray &responseSOAPData);
    void connectionDidFailWithError(const QString &errorDescription);
    // A query in flight or its answer being decoded.
    bool busy() const;

    static constexpr const char *rangeMessage = "起始月份 不能大于 截止月份,请重新选择!";
    static constexpr const char *noRecordsMessage = "查询时间段内没有您的推荐数据！";

signals:
    void startDateTextChanged();
    void endDateTextChanged();
    void subviewsChanged();
    void showsChartChanged();

protected:
    void viewDidLoad() override;

private:
    void removeResults();
    // An answer as the screen shows it: its rows and their chart; no rows when the range holds
    // nothing.
    struct DecodedAnswer
    {
        bool empty = true; // the service's answer for nothing in the range
        QList<RecommendRecords::Row> rows;
        RecordsChart::Chart chart;
    };
    static DecodedAnswer decodedAnswer(const QByteArray &responseSOAPData);
    void showAnswer(const DecodedAnswer &answer);
    void showResults(const RecordsChart::Chart &chart);

    QStringList m_yearMArr;
    QStringList m_monthMArr;
    QStringList m_monthDigitArr;
    QString m_startDateText;
    QString m_endDateText;
    PickerController *m_datePicker = nullptr;
    ActionSheet *m_myActionSheet = nullptr;
    int m_textFieldTag = StartDateTag;
    QStringList m_resultData;
    QStringList m_resultDataParm;
    QStringList m_subviews;
    QPointer<TableRowModel> m_resultsTable;
    QPointer<RecordsChartModel> m_resultsChart;
    bool m_showsChart = false;
    ProgressRequest *m_request;
    // Goes before the request and its alert (children): waits for a decoding under way.
    BackgroundWork m_work { this };
};
