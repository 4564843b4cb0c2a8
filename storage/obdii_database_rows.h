// Row stepping shared by the definition-database reader's units.
#ifndef ORV_STORAGE_OBDII_DATABASE_ROWS_H
#define ORV_STORAGE_OBDII_DATABASE_ROWS_H

#include "storage/psql.h"

// Moves to the next row; an exception while stepping ends the rows as if there were no more.
bool ObdiiNextRow(PSqlResultSet& rows);

#endif
