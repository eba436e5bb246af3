#pragma once

class Database;

// The query planner's statistics (row counts per index), so that joins are planned from the small
// table to the large one.
namespace statistics {

// Gathers them now.
bool refresh(Database &db);
// The same, only when the tables have grown well beyond what the statistics say.
bool refreshIfStale(Database &db);

} // namespace statistics
