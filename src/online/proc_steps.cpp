/*
 * Gives procedure builders their common parts: a builder makes a procedure, connects it and adds
 * its own steps, whose replies go through the checker before the step reports.
 */
#include "online/proc_steps.h"

#include <utility>

#include "data/preferences.h"
#include "online/proc_factory.h"
#include "online/web_services.h"

namespace proc_steps {

std::shared_ptr<Procedure> Make(const std::string& name, ProcedureCallback callback) {
  auto procedure = std::make_shared<Procedure>(name);
  procedure->on_completed = std::move(callback);
  return procedure;
}

// Returns the same procedure with the login step current, so a step added next hangs below the
// login and by default runs only when it succeeds.
Procedure& Connect(Procedure& procedure) {
  return procedure.add_step(&ProcFactory::User_Ping, Procedure::NodeType::none)
      .add_step(&ProcFactory::User_Login, Procedure::NodeType::login);
}

RUVev::ReplyCallback Check(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
  return [data, done = std::move(done)](const std::string& reply) {
    ProcFactory::controllaErroreContinua(reply, data, done);
  };
}

void Login(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done, ReplyCheck check) {
  auto user = data->get<std::string>(ProcFactory::kUserName);
  auto password = data->get<std::string>(ProcFactory::kPassword);
  // One missing entry replaces both, so a name from the data is not paired with the stored
  // password.
  if (!user || !password) {
    user = RPG::Preferences::get_username();
    password = RPG::Preferences::get_password();
  }
  RUVev::WebServices::Login(*user, *password, [data, done = std::move(done), check](const std::string& reply) {
    check(reply, data, done);
  });
}

std::string Text(const std::shared_ptr<ProcedureData>& data, const char* key) {
  return data->get<std::string>(key).value_or("");
}

}  // namespace proc_steps
