/*
 * Gives game code a move-only handle on a shared transfer, while the web request service does the
 * actual work. A factory creates the transfer, Send hands it to the service once, and the
 * accessors read whatever the service has written into it so far. Moving a handle away leaves it
 * without a transfer, and the methods here accept that state.
 */
#include "platform/net/web_request.h"

#include "platform/net/web_request_service.h"
#include "platform/net/web_transfer.h"

namespace engine {

const char* WebResultName(WebResult r) {
  switch (r) {
    case WebResult::InProgress: return "InProgress";
    case WebResult::Success: return "Success";
    case WebResult::ConnectionError: return "ConnectionError";
    case WebResult::ProtocolError: return "ProtocolError";
    case WebResult::DataProcessingError: return "DataProcessingError";
  }
  return "InProgress";
}

namespace {
std::shared_ptr<WebTransfer> MakeTransfer(std::string url, WebRequest::Kind kind, bool bundled) {
  auto t = std::make_shared<WebTransfer>();
  t->url = std::move(url);
  t->kind = kind;
  t->bundled = bundled;
  return t;
}
// The accessors return references, so a handle without a transfer needs objects that outlive the
// call.
const std::string kEmpty;
const DecodedImage kNoImage;
}  // namespace

WebRequest::WebRequest(std::shared_ptr<WebTransfer> t) : transfer_(std::move(t)) {}
WebRequest::WebRequest(WebRequest&&) noexcept = default;
WebRequest& WebRequest::operator=(WebRequest&& o) noexcept {
  if (this != &o) {
    // The transfer being replaced loses its handle here, so it is ended first, as in the
    // destructor.
    Abort();
    transfer_ = std::move(o.transfer_);
  }
  return *this;
}
WebRequest::~WebRequest() { Abort(); }

WebRequest WebRequest::Get(std::string url) { return WebRequest(MakeTransfer(std::move(url), Kind::Text, false)); }
WebRequest WebRequest::GetTexture(std::string url) {
  return WebRequest(MakeTransfer(std::move(url), Kind::Texture, false));
}
WebRequest WebRequest::GetBundled(std::string path) { return WebRequest(MakeTransfer(std::move(path), Kind::Text, true)); }
WebRequest WebRequest::GetBundledTexture(std::string path) {
  return WebRequest(MakeTransfer(std::move(path), Kind::Texture, true));
}

WaitUntil WebRequest::Send() {
  if (transfer_ && !transfer_->sent) {
    transfer_->sent = true;
    WebRequestService::Instance().Start(transfer_);
  }
  // The wait holds the transfer itself and not this handle, so it stays valid if the handle is
  // moved or destroyed. Start can end a transfer at once, for example on a refused address, and
  // then there is nothing left to wait for.
  std::shared_ptr<WebTransfer> t = transfer_;
  return WaitUntil([t] { return !t || t->done; });
}

void WebRequest::Abort() {
  if (!transfer_ || transfer_->done) return;
  if (transfer_->service) transfer_->service->Cancel(*transfer_);
  // Cancel has normally ended the transfer already. This covers one that no service holds, such as
  // a request that was never sent.
  if (!transfer_->done) transfer_->Finish(WebResult::ConnectionError, "Request aborted");
}

void WebRequest::SetTimeout(double seconds) {
  // Zero, negative and NaN values fail the comparison and leave the timeout as it was.
  if (transfer_ && !transfer_->sent && seconds > 0) transfer_->timeoutSeconds = seconds;
}

WebRequest::Kind WebRequest::kind() const { return transfer_ ? transfer_->kind : Kind::Text; }
const std::string& WebRequest::url() const { return transfer_ ? transfer_->url : kEmpty; }
// A handle without a transfer counts as done with a ConnectionError, so code polling it does not
// wait forever.
bool WebRequest::isDone() const { return !transfer_ || transfer_->done; }
WebResult WebRequest::result() const { return transfer_ ? transfer_->result : WebResult::ConnectionError; }
long WebRequest::responseCode() const { return transfer_ ? transfer_->status : 0; }
const std::string& WebRequest::error() const { return transfer_ ? transfer_->error : kEmpty; }
const std::string& WebRequest::text() const { return transfer_ ? transfer_->body : kEmpty; }
const DecodedImage& WebRequest::texture() const { return transfer_ ? transfer_->image : kNoImage; }

}  // namespace engine
