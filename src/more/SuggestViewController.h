#pragma once

#include "ViewController.h"

#include <QStringList>

class AlertView;
class PlaceHoldetForTextView;
class PopupViewController;
class ProgressRequest;
class SoapConnection;

// The feedback screen: a type chosen from six and a free text, sent with "发送" as
// saveSuggestInfo. Logged in or not, anyone may send; the screen closes when the platform
// accepts the suggestion and keeps what was written when it does not.
class SuggestViewController : public ViewController
{
    Q_OBJECT
    Q_CLASSINFO("view", "more/SuggestView.qml")
    Q_PROPERTY(QStringList groupTitleArr READ groupTitleArr CONSTANT)
    Q_PROPERTY(PopupViewController *popupView READ popupView NOTIFY viewsChanged)
    Q_PROPERTY(PlaceHoldetForTextView *placeHoldetForTextView READ placeHoldetForTextView NOTIFY viewsChanged)
    Q_PROPERTY(qreal headerHeight READ tableViewHeightForHeaderInSection CONSTANT)
    Q_PROPERTY(qreal tableWidth READ tableWidth WRITE setTableWidth NOTIFY tableWidthChanged)

public:
    enum Section { TypeSection = 0, ContentSection = 1 };

    explicit SuggestViewController(QObject *parent = nullptr);

    QStringList groupTitleArr() const { return m_groupTitleArr; }
    QStringList suggestTypeArr() const { return m_suggestTypeArr; }
    QString hintText() const { return m_hintText; }
    PopupViewController *popupView() const { return m_popupView; }
    PlaceHoldetForTextView *placeHoldetForTextView() const { return m_placeHoldetForTextView; }

    int numberOfSectionsInTableView() const { return int(m_groupTitleArr.size()); }
    int tableViewNumberOfRowsInSection(int) const { return 1; }
    QString tableViewTitleForHeaderInSection(int section) const { return m_groupTitleArr.value(section); }
    qreal tableViewHeightForHeaderInSection() const { return 35.0; }
    Q_INVOKABLE qreal tableViewHeightForRowAtIndexPath(int section, int row = 0) const;

    // The width of the table on screen: the type box spans its cell (300 in a 320-wide table)
    // and the text view its cell and 2 more (302), at every width.
    qreal tableWidth() const { return m_tableWidth; }
    void setTableWidth(qreal width);

    // "发送".
    Q_INVOKABLE void sendSuggest();
    // Return closes the keyboard and adds no line break; every other edit is taken.
    bool textView(PlaceHoldetForTextView *textView, int location, int length, const QString &replacementText);

    void connectionDidFinishLoading(const QByteArray &responseSOAPData);
    void connectionDidFailWithError(const QString &errorDescription);

    SoapConnection *connection() const;
    AlertView *suggestInfoAlert() const;

signals:
    void viewsChanged();
    void tableWidthChanged();

protected:
    void viewDidLoad() override;

private:
    QStringList m_groupTitleArr;
    QStringList m_suggestTypeArr;
    QString m_hintText;
    PopupViewController *m_popupView = nullptr;
    PlaceHoldetForTextView *m_placeHoldetForTextView = nullptr;
    ProgressRequest *m_request;
    qreal m_tableWidth = 320;
};
