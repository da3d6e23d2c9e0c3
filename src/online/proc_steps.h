#pragma once
// What the procedure builders share: a named procedure with its completion, the opening of every
// procedure that talks to the game server (ping, then log in), the standard check of a reply, and
// a text of the procedure's data.
#include <memory>
#include <string>

#include "online/procedure.h"
#include "online/smart_request.h"

namespace proc_steps {

std::shared_ptr<Procedure> Make(const std::string& name, ProcedureCallback callback);
// Ping, then log in.
Procedure& Connect(Procedure& procedure);
// The reply of an operation goes through the standard check before the step ends.
RUVev::ReplyCallback Check(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
// Logs in with the data's user name and password, or the stored ones when the data lacks either;
// the reply goes to `check`.
using ReplyCheck = void (*)(const std::string& reply, const std::shared_ptr<ProcedureData>& data,
                            const ProcedureNodeCallback& done);
void Login(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done, ReplyCheck check);
// A text entry of the data; empty when it has none.
std::string Text(const std::shared_ptr<ProcedureData>& data, const char* key);

}  // namespace proc_steps
