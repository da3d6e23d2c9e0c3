#pragma once
// The factory of the online procedures. So far: the steps of conditional branches, which builders
// make unattached and then attach together with Procedure::add_steps.
#include <string>

#include "online/procedure.h"

class ProcFactory {
 public:
  // A step of `procedure`, registered there but attached to nothing; with a condition, that one
  // replaces the standard one (run only after success).
  static Procedure::ProcedureNode* makeNode(Procedure& procedure, ProcedureMethod method, std::string name,
                                            ProcedureCondition condition);
};
