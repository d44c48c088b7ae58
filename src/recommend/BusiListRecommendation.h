#pragma once

#include "BusiInfo.h"

class NavigationController;

// Opening the recommendation of a business, shared by the business list and the search: the
// family-network screen or the ordinary one, handed the business and titled "业务推荐".
namespace BusiListRecommendation {

enum class Screen { Business, FamilyNetwork };

// Does nothing when there is no stack to push onto.
void push(NavigationController *navigationController, const BusiInfo &busiInfo, Screen screen);

} // namespace BusiListRecommendation
