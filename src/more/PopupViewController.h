#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class AlertView;

// A selection box: a label with the current choice and an arrow; touching the box opens an
// alert carrying the list of choices, and touching a choice closes it and shows that choice.
class PopupViewController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString selectContentLabel READ selectContentLabel NOTIFY selectContentLabelChanged)
    Q_PROPERTY(QStringList popUpBoxDatasource READ popUpBoxDatasource WRITE setPopUpBoxDatasource NOTIFY
            popUpBoxDatasourceChanged)
    Q_PROPERTY(QRectF frame READ frame NOTIFY frameChanged)
    Q_PROPERTY(QRectF labelFrame READ labelFrame NOTIFY frameChanged)
    Q_PROPERTY(QRectF arrowFrame READ arrowFrame NOTIFY frameChanged)
    Q_PROPERTY(QString arrowImage READ arrowImage CONSTANT)
    Q_PROPERTY(QRectF popUpBoxTableViewFrame READ popUpBoxTableViewFrame CONSTANT)
    Q_PROPERTY(qreal rowHeight READ tableViewHeightForRowAtIndexPath CONSTANT)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

public:
    // initWithFrame:title: — the box at its frame; the list's alert carries the title.
    PopupViewController(const QRectF &frame, const QString &title, QObject *parent = nullptr);

    // The text of the choice label: the value the owner reads.
    QString selectContentLabel() const { return m_selectContentLabel; }
    void setSelectContentLabel(const QString &text);

    QStringList popUpBoxDatasource() const { return m_popUpBoxDatasource; }
    void setPopUpBoxDatasource(const QStringList &datasource);

    QRectF frame() const { return m_frame; }
    // The label and the arrow follow the box's width.
    void setFrame(const QRectF &frame);
    QRectF labelFrame() const;
    QRectF arrowFrame() const;
    QString arrowImage() const { return QStringLiteral("buttonImage.png"); }
    QRectF popUpBoxTableViewFrame() const { return QRectF(15, 50, 255, 228); }

    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

    AlertView *myAlertView() const { return m_myAlertView; }

    // The transparent button over the box.
    Q_INVOKABLE void hiddenButtonClicked();

    int tableViewNumberOfRowsInSection(int) const { return int(m_popUpBoxDatasource.size()); }
    Q_INVOKABLE QString tableViewCellForRowAtIndexPath(int row) const
    {
        return m_popUpBoxDatasource.value(row);
    }
    qreal tableViewHeightForRowAtIndexPath() const { return 35.0; }
    Q_INVOKABLE void tableViewDidSelectRowAtIndexPath(int row);

    static constexpr int choiceFontPixelSize = 15;

signals:
    void frameChanged();
    void selectContentLabelChanged();
    void popUpBoxDatasourceChanged();
    void cornerRadiusChanged();

private:
    QRectF m_frame;
    QString m_selectContentLabel;
    QStringList m_popUpBoxDatasource;
    qreal m_cornerRadius = 0;
    QPointer<AlertView> m_myAlertView;
};
