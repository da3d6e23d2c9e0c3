#pragma once
// The party's class graphics: the empty sheet the heroes' costumes are drawn into at run time,
// and one small walking picture per class costume (3 steps by 4 directions of 32 x 32 frames).
#include <string>

namespace samplegame {

void WriteClassCostumes(const std::string& content_root);

}  // namespace samplegame
