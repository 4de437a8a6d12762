/*
 * Gives the shared filter context its storage, zeroed until an entry fills it.
 */
#include "imaging/own_filters/filter_context.h"

namespace mur {

FilterContext g_filterContext;

}  // namespace mur
