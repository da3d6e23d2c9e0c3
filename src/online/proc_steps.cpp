#include "online/proc_steps.h"

#include <utility>

#include "online/proc_factory.h"

namespace proc_steps {

std::shared_ptr<Procedure> Make(const std::string& name, ProcedureCallback callback) {
  auto procedure = std::make_shared<Procedure>(name);
  procedure->on_completed = std::move(callback);
  return procedure;
}

Procedure& Connect(Procedure& procedure) {
  return procedure.add_step(&ProcFactory::User_Ping, Procedure::NodeType::none)
      .add_step(&ProcFactory::User_Login, Procedure::NodeType::login);
}

RUVev::ReplyCallback Check(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
  return [data, done = std::move(done)](const std::string& reply) {
    ProcFactory::controllaErroreContinua(reply, data, done);
  };
}

std::string Text(const std::shared_ptr<ProcedureData>& data, const char* key) {
  return data->get<std::string>(key).value_or("");
}

}  // namespace proc_steps
