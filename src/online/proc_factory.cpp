/*
 * Supplies the building blocks shared by the online procedures: a node maker, checks that turn a
 * server reply into success or failure, and the simplest steps. Each step reports through its done
 * callback, which carries the data on to whatever follows.
 */
#include "online/proc_factory.h"
#include "online/proc_steps.h"

#include <utility>

#include "app/vocab.h"
#include "data/preferences.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "ui/messages_manager.h"

Procedure::ProcedureNode* ProcFactory::makeNode(Procedure& procedure, ProcedureMethod method, std::string name,
                                                ProcedureCondition condition) {
  Procedure::ProcedureNode* step = Procedure::ProcedureNode::Create(std::move(name), std::move(method), &procedure);
  // An empty condition must not be assigned, or it would wipe out the node's standard one.
  if (condition) step->condition = std::move(condition);
  return step;
}

// The reply is stored before done is called, because what runs next reads it from the data, also
// after a failure.
void ProcFactory::controllaErroreContinua(const std::string& reply, const std::shared_ptr<ProcedureData>& data,
                                          const ProcedureNodeCallback& done) {
  data->set(ProcedureData::kReplyText, reply);
  done(reply.starts_with(Wire::kSuccess), data);
}

void ProcFactory::controllaErroreContinuaOpponent(const std::string& reply, const std::shared_ptr<ProcedureData>& data,
                                                  const ProcedureNodeCallback& done) {
  data->set(ProcedureData::kReplyText, reply);
  done(true, data);
}

void ProcFactory::User_Ping(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
  // The lambda holds both data and done, keeping them alive until the reply arrives.
  RUVev::WebServices::PingAsync(kPingTimeout, [data, done = std::move(done)](const std::string& reply) {
    controllaErroreContinua(reply, data, done);
  });
}

void ProcFactory::User_Login(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
  proc_steps::Login(data, std::move(done), &User_controllaErroreLoginContinua);
}

void ProcFactory::Proc_passThrough(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
  done(true, data);
}

// Reports at once, without waiting for the popup to close.
void ProcFactory::Proc_OperationInProgress(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
  Messages_Manager::ShowMessage(Vocab::operation_in_progress, 0, Messages_Manager::kHeld);
  done(true, data);
}
