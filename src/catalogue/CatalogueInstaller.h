#pragma once

#include <QString>

// Installs a copy of the catalogue file shipped with the client.
namespace CatalogueInstaller {

inline constexpr const char *shippedCatalogue = ":/brisa/brisa.sqlite3";

// Copies source to destination unless something already exists there, creating the folder.
// The bytes go to a temporary file beside the destination that is renamed into place once
// complete, so an interrupted copy never leaves a partial database. The copy is writable.
// Returns whether a copy was installed; failures are logged.
bool install(const QString &source, const QString &destination);

} // namespace CatalogueInstaller
