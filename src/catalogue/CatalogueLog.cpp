/*
 * Defines the logging category that the catalogue's debug and warning messages go to.
 */
#include "CatalogueLog.h"

Q_LOGGING_CATEGORY(lcCatalogue, "brisa.catalogue")
