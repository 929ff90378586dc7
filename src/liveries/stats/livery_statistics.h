#pragma once
// The livery statistics of the log, written while the livery index is built:
// the types with a generic livery and the liveries of every aircraft category.
// A traffic category without any livery is switched off (LIGHT_AIRCRAFT,
// HIGH_PERF_AIRCRAFT, HELICOPTERS) and its check box disabled.

// "{} model{} have a generic livery" and their codes, or "No generic liveries".
void gf_logGenericLiveries();
// The passenger and cargo liveries of the category (0 to 5) and its type codes,
// which also fill the category's fallback list; for an empty category "Category
// {}: No livery found" and the switch-off of its setting.
void gf_logCategoryLiveries(int category);
// Disables again the check boxes of the categories found empty by the last
// statistics (the start-up enables them at every start, the index is built once).
void gf_disableEmptyCategoryBoxes();
// Forgets the empty categories (with the livery index).
void gf_forgetEmptyCategories();
