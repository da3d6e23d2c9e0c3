#include "online/proc_factory.h"

#include <utility>

Procedure::ProcedureNode* ProcFactory::makeNode(Procedure& procedure, ProcedureMethod method, std::string name,
                                                ProcedureCondition condition) {
  Procedure::ProcedureNode* step = Procedure::ProcedureNode::Create(std::move(name), std::move(method), &procedure);
  if (condition) step->condition = std::move(condition);
  return step;
}
