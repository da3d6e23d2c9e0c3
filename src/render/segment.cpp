#include "render/segment.h"

#include "util/ext_xna.h"

namespace Ext_Xna {

std::vector<Segment> Edges(const platform::Rectangle& rect) {
  const auto v = Vertices(rect);
  return {{v[0], v[1]}, {v[1], v[2]}, {v[2], v[3]}, {v[3], v[0]}};
}

}  // namespace Ext_Xna
