#pragma once

#include <QObject>
#include <QRectF>
#include <QStringList>

// The year-and-month chooser: two wheels (years, month names) of `rows` rows each, whose
// titles repeat their lists, so that a wheel standing in the middle of its run looks endless.
// The chosen month is kept as a "yyyyMM" text.
class PickerController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QRectF frame READ frame CONSTANT)
    Q_PROPERTY(int rows READ rows CONSTANT)
    Q_PROPERTY(QString outPrintData READ outPrintData NOTIFY outPrintDataChanged)
    Q_PROPERTY(int glassY READ glassOffset CONSTANT)

public:
    enum Component { YearComponent = 0, MonthComponent = 1 };
    static constexpr int rowsPerEntry = 100;
    static constexpr int componentWidth = 140;
    // Where the selection band lies over the wheels.
    static constexpr int glassY = 85;

    PickerController(const QRectF &frame, const QStringList &yearArr, const QStringList &monthArr,
        const QStringList &monthDigitArr, QObject *parent = nullptr);

    QRectF frame() const { return m_frame; }
    const QStringList &yearsName() const { return m_yearsName; }
    const QStringList &monthName() const { return m_monthName; }
    const QStringList &monthOfDigitArr() const { return m_monthOfDigitArr; }
    int rows() const { return m_rows; }
    int currRowOfYear() const { return m_currRowOfYear; }
    int currRowOfMonth() const { return m_currRowOfMonth; }
    QString outPrintData() const { return m_outPrintData; }

    // Puts both wheels on the month of a "yyyyMM" text and takes that text as the choice.
    void setDefultDate(const QString &date);
    // The year followed by the code of the named month; empty for a name not in the list.
    QString formatDate(const QString &year, const QString &month) const;

    int glassOffset() const { return glassY; }

    Q_INVOKABLE int numberOfComponentsInPickerView() const { return 2; }
    Q_INVOKABLE int pickerViewNumberOfRowsInComponent(int component) const;
    Q_INVOKABLE int pickerViewWidthForComponent(int component) const;
    Q_INVOKABLE QString pickerViewTitleForRowForComponent(int row, int component) const;
    // The agent moved a wheel to the row.
    Q_INVOKABLE void pickerViewDidSelectRowInComponent(int row, int component);

    // The row a wheel stands on.
    Q_INVOKABLE int selectedRowInComponent(int component) const;

signals:
    void outPrintDataChanged();
    // The chooser moved a wheel by itself; the view follows.
    void rowSelected(int component, int row, bool animated);
    void componentsReloaded();

private:
    void selectRow(int row, int component, bool animated);
    void setOutPrintData(const QString &text);
    // A year outside the list stands on the nearest listed one.
    int rowOfYear(const QString &year) const;
    static int wrapped(int row, qsizetype count);

    QRectF m_frame;
    QStringList m_yearsName;
    QStringList m_monthName;
    QStringList m_monthOfDigitArr;
    int m_rows;
    int m_currRowOfYear = 0;
    int m_currRowOfMonth = 0;
    int m_selectedRows[2] = { 0, 0 };
    QString m_outPrintData;
};
