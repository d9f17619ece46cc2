#include "cfgutil/database_reader.h"

// Stand-in until the reader lands: the File menu comes straight back.
void RunDatabaseReader() {}
