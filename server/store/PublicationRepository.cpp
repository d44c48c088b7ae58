#include "PublicationRepository.h"

#include <QDateTime>

namespace {

QString kindName(Publication::Kind kind)
{
    switch (kind) {
    case Publication::Kind::Client:
        return QStringLiteral("client");
    case Publication::Kind::Catalogue:
        return QStringLiteral("catalogue");
    case Publication::Kind::HotList:
        break;
    }
    return QStringLiteral("hotlist");
}

} // namespace

QString PublicationRepository::currentStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm"));
}

QString PublicationRepository::releaseDateOfStamp(const QString &stamp)
{
    return QDateTime::fromString(stamp, QStringLiteral("yyyyMMddHHmm"))
        .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString PublicationRepository::releaseDateNow()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

void PublicationRepository::publish(Publication::Kind kind, const Publication &publication)
{
    m_connection.write([&](StoreSession &db) {
        db.prepare("INSERT INTO publications (kind, version, update_content, release_date) VALUES (?1, ?2, "
                   "?3, ?4)")
            ->bind(1, kindName(kind))
            .bind(2, publication.version)
            .bind(3, publication.updateContent)
            .bind(4, publication.releaseDate)
            .run();
    });
}

std::optional<Publication> PublicationRepository::latest(Publication::Kind kind)
{
    auto query = m_connection.prepare("SELECT version, update_content, release_date FROM publications"
                                      " WHERE kind = ?1 ORDER BY id DESC LIMIT 1");
    query->bind(1, kindName(kind));
    if (!query->step())
        return std::nullopt;
    return Publication { query->text(0), query->text(1), query->text(2) };
}
