/*
 * Keeps the state of a selection box: its choices, the current choice and the frames derived from
 * the box. A touch shows the one alert that the constructor creates and that is reused; picking a
 * row dismisses it and stores the choice, which an owner can follow through
 * selectContentLabelChanged.
 */
#include "PopupViewController.h"

#include "AlertView.h"
#include "ImageResources.h"

PopupViewController::PopupViewController(const QRectF &frame, const QString &title, QObject *parent)
    : QObject(parent)
    , m_frame(frame)
{
    // Eleven empty lines make the alert tall enough for the list drawn over them. Owned by the
    // box, so it can be opened again and again.
    m_myAlertView = new AlertView(title, QString(11, u'\n'), QStringLiteral("取消"), {}, this);
    m_myAlertView->setContent(QUrl(QStringLiteral("more/PopupBoxList.qml")), this);
}

void PopupViewController::setFrame(const QRectF &frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    emit frameChanged();
}

QRectF PopupViewController::labelFrame() const
{
    return QRectF(10, 0, m_frame.width() - 40, m_frame.height());
}

QRectF PopupViewController::arrowFrame() const
{
    const QSizeF imageSize = ImageResources::imageNamed(arrowImage()).size();
    // For a box 200 wide the arrow starts at (160, 10), in the image's own size.
    return QRectF(QPointF(m_frame.width() - 40, 10), imageSize);
}

void PopupViewController::setSelectContentLabel(const QString &text)
{
    if (text == m_selectContentLabel)
        return;
    m_selectContentLabel = text;
    emit selectContentLabelChanged();
}

void PopupViewController::setPopUpBoxDatasource(const QStringList &datasource)
{
    if (datasource == m_popUpBoxDatasource)
        return;
    // The current choice stays as it is, even if the new list lacks it.
    m_popUpBoxDatasource = datasource;
    emit popUpBoxDatasourceChanged();
}

void PopupViewController::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
}

void PopupViewController::hiddenButtonClicked()
{
    m_myAlertView->show();
}

void PopupViewController::tableViewDidSelectRowAtIndexPath(int row)
{
    if (row < 0 || row >= m_popUpBoxDatasource.size())
        return;
    // Closed under the cancel button's index; the choice itself travels only through the label.
    // Picking the current choice again closes the alert without a change signal.
    m_myAlertView->dismissWithClickedButtonIndex(m_myAlertView->cancelButtonIndex(), true);
    setSelectContentLabel(m_popUpBoxDatasource.at(row));
}
