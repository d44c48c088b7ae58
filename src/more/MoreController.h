#pragma once

#include "MessageComposer.h"
#include "TableRowModel.h"
#include "TableScreen.h"

#include <QMap>
#include <QPointer>
#include <QStringList>

class UpdateVersionUtil;

// The root screen of the More tab: a grouped menu of seven rows in three sections leading to
// the account or the login, about and help, the version check, feedback and sharing the
// client by SMS. The first row follows the credential store, so the menu is rebuilt each
// time the screen is shown.
class MoreController : public TableScreen
{
    Q_OBJECT
    Q_CLASSINFO("view", "more/MoreView.qml")
    Q_PROPERTY(TableRowModel *rows READ rows CONSTANT)

public:
    enum Section { AccountSection = 0, InformationSection = 1, ApplicationSection = 2 };
    enum InformationRow { AboutRow = 0, HelpRow = 1 };
    enum ApplicationRow { VersionRow = 0, CheckUpdateRow = 1, FeedbackRow = 2, ShareRow = 3 };

    explicit MoreController(QObject *parent = nullptr);

    // Row titles and icon names per section, keyed "0", "1", "2".
    void initData();
    const QMap<QString, QStringList> &helpDictionary() const { return m_helpDictionary; }
    const QMap<QString, QStringList> &iconDictionary() const { return m_iconDictionary; }
    UpdateVersionUtil *updateVersionUtil() const { return m_updateVersionUtil; }

    int numberOfSectionsInTableView() const override { return int(m_helpDictionary.size()); }
    int tableViewNumberOfRowsInSection(int section) const override;
    TableRow tableViewCellForRowAtIndexPath(int section, int row) const override;
    void tableViewDidSelectRowAtIndexPath(int section, int row) override;

    // The composer's delegate: dismisses it, whatever the result.
    void messageComposeViewController(
        MessageComposer *controller, MessageComposer::MessageComposeResult result);
    // The composer presented last, while it lives.
    MessageComposer *messageComposer() const { return m_messageComposer; }

    TableRowModel *rows() { return &m_rows; }

    static QString shareMessage();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void openAccount();
    void checkVersion();
    void shareBySms();
    void pushScreen(ViewController *screen, const QString &title);

    QMap<QString, QStringList> m_helpDictionary;
    QMap<QString, QStringList> m_iconDictionary;
    UpdateVersionUtil *m_updateVersionUtil = nullptr;
    QPointer<MessageComposer> m_messageComposer;
    TableRowModel m_rows;
};
