#include "RecommendationParser.h"

#include "TextForms.h"

#include <QList>

namespace {

const QString prefix = QStringLiteral("OPIOS_");

} // namespace

std::optional<Recommendation> RecommendationParser::parse(const QString &smsContent)
{
    if (!smsContent.startsWith(prefix))
        return std::nullopt;
    const QList<QStringView> pieces = QStringView(smsContent).mid(prefix.size()).split(u'#');
    Recommendation r;
    if (pieces.size() == 2 && TextForms::isMobileNumber(pieces[0]) && TextForms::isBusinessCode(pieces[1])) {
        r.customerNumber = pieces[0].toString();
        r.busiCode = pieces[1].toString();
        return r;
    }
    if (pieces.size() == 3 && TextForms::isMobileNumber(pieces[0]) && TextForms::isMobileNumber(pieces[1])
        && TextForms::isAsciiDigits(pieces[2], 1)) {
        r.customerNumber = pieces[0].toString();
        r.subNumber = pieces[1].toString();
        r.familyKind = pieces[2].toInt();
        return r;
    }
    return std::nullopt;
}

QString RecommendationParser::compose(const Recommendation &r)
{
    if (r.isFamilyNetwork())
        return prefix + r.customerNumber + u'#' + r.subNumber + u'#' + QString::number(r.familyKind);
    return prefix + r.customerNumber + u'#' + r.busiCode;
}
