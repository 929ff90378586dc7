#pragma once
// After a parking file is loaded its stands are numbered by their place in the
// list (the number other records name a stand by) and each stand learns which
// others overlap it.

#include "airports/files/stand.h"

#include <vector>

// number := 1, 2, ... in list order.
void gf_numberStands(std::vector<Stand>& stands);
// Each stand's neighbours: the numbers of the other stands b (in list order)
// for which radius a + radius b > 1.1 x the distance between them. The
// relation is symmetric; each list is trimmed to its size.
void gf_findStandNeighbours(std::vector<Stand>& stands);
