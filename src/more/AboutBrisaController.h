#pragma once

#include "TextTableController.h"

// The about page: the platform's introduction, its SMS access number, the customer service
// number and the web site, one section each. The number rows send an SMS or dial, the web
// site row opens the site.
class AboutBrisaController : public TextTableController
{
    Q_OBJECT
    Q_CLASSINFO("view", "more/AboutBrisaView.qml")

public:
    enum Section { IntroductionSection = 0, SmsSection = 1, HotlineSection = 2, WebsiteSection = 3 };

    explicit AboutBrisaController(QObject *parent = nullptr);

    const QStringList &groupTitleArr() const { return sectionTitles(); }

    TableRow tableViewCellForRowAtIndexPath(int section, int row) const override;
    qreal tableViewHeightForRowAtIndexPath(int section) const;
    void tableViewDidSelectRowAtIndexPath(int section, int row) override;

    static QString introductionText();
    // The introduction as it is measured: one more line break between its two paragraphs.
    static QString measuredIntroductionText();

    static constexpr qreal introductionThreshold = 44.0;
    static constexpr qreal introductionMinimum = 44.0;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};
