/*
 * Keeps a local record of purchases and hands transactions to one listener, with all functions
 * sharing a single State. purchase either schedules a failed transaction or opens a confirmation
 * alert whose answer becomes the transaction. Both ways end in deliver, which marks it pending
 * until finishTransaction is called. Work that runs later carries the generation it was started in
 * and is dropped if reset has raised the number since.
 */
#include "platform/store.h"

#include <algorithm>

#include "platform/alerts.h"
#include "platform/crypto.h"
#include "platform/runtime.h"
#include "platform/settings.h"

namespace platform::store {

namespace {

struct State {
    bool active = false;
    std::string name;
    TransactionListener listener;
    std::vector<std::string> pending;
    std::vector<std::string> finished;
    std::vector<std::string> requests;
    std::vector<alerts::AlertId> confirmations;
    // Bumped by reset, so a callback scheduled before it finds itself stale.
    unsigned generation = 0;
};
State& state() {
    static State s;
    return s;
}

std::string newIdentifier() { return "local-" + crypto::hexEncode(crypto::randomBytes(12)); }

void deliver(Transaction t) {
    auto& st = state();
    if (!st.listener) return;
    if (t.identifier.empty()) t.identifier = newIdentifier();
    // Listed before the listener runs, so that the listener can finish the transaction from inside
    // its own call. Without a listener nothing becomes pending.
    st.pending.push_back(t.identifier);
    // A copy: the listener may call init or reset while it runs.
    TransactionListener listener = st.listener;
    listener(TransactionEvent{std::move(t)});
}

// Delivers on a later frame, unless the store was reset in between.
void deliverLater(Transaction t) {
    unsigned gen = state().generation;
    performWithDelay(0, [gen, t = std::move(t)]() {
        if (state().generation == gen) deliver(t);
    });
}

}  // namespace

// Only these three fields change: pending transactions survive, and a delivery already scheduled
// goes to the new listener, since deliver looks it up when it runs.
void init(const std::string& storeName, TransactionListener listener) {
    auto& st = state();
    st.active = true;
    st.name = storeName;
    st.listener = std::move(listener);
}

bool isActive() { return state().active; }

const std::string& storeName() { return state().name; }

void loadProducts(const std::vector<std::string>& productIdentifiers, ProductsListener onLoaded) {
    if (!onLoaded) return;
    ProductsEvent event;
    for (const std::string& id : productIdentifiers) event.products.push_back({id, id, "", id});
    unsigned gen = state().generation;
    performWithDelay(0, [gen, event = std::move(event), onLoaded = std::move(onLoaded)]() {
        if (state().generation == gen) onLoaded(event);
    });
}

bool purchase(const std::string& productIdentifier) {
    auto& st = state();
    if (!st.active) return false;
    // Recorded before the outcome is known, so failed and cancelled purchases are listed too.
    st.requests.push_back(productIdentifier);
    Transaction t;
    t.identifier = newIdentifier();
    t.productIdentifier = productIdentifier;
    if (!settings::getBool("storeSandbox", false)) {
        t.state = "failed";
        t.errorType = "unavailable";
        t.errorString = "No payment provider is available on this device";
        deliverLater(std::move(t));
        return true;
    }
    // Sandbox: the player confirms in-game; no payment is taken.
    unsigned gen = st.generation;
    // The callback needs the alert's id, which is known only once showAlert returns, so both share
    // a cell that is filled in afterwards.
    auto id = std::make_shared<alerts::AlertId>(0);
    *id = showAlert("Sandbox purchase", "Buy " + productIdentifier + "? No payment is taken in the sandbox.",
                    {"Buy", "Cancel"}, [gen, id, t](const alerts::AlertEvent& e) mutable {
                        auto& s = state();
                        s.confirmations.erase(std::remove(s.confirmations.begin(), s.confirmations.end(), *id),
                                              s.confirmations.end());
                        if (s.generation != gen) return;
                        // Index 1 is "Buy", the first button. Any other button or way of closing
                        // the alert counts as cancelled.
                        bool bought = e.action == alerts::AlertEvent::Action::Clicked && e.index == 1;
                        t.state = bought ? "purchased" : "cancelled";
                        deliver(std::move(t));
                    });
    st.confirmations.push_back(*id);
    return true;
}

void finishTransaction(const Transaction& transaction) {
    auto& st = state();
    auto it = std::find(st.pending.begin(), st.pending.end(), transaction.identifier);
    // Only the first match goes, so an identifier injected twice needs two calls. One that was not
    // pending is still noted as finished.
    if (it != st.pending.end()) st.pending.erase(it);
    st.finished.push_back(transaction.identifier);
}

bool injectTransaction(const std::string& stateText, const std::string& identifier,
                       const std::string& productIdentifier, const std::string& errorType,
                       const std::string& errorString) {
    if (!state().listener) return false;
    // Transaction lists the identifier before the state, the reverse of the parameters here.
    deliver(Transaction{identifier, stateText, productIdentifier, errorType, errorString});
    return true;
}

std::vector<std::string> pendingTransactions() { return state().pending; }

const std::vector<std::string>& finishedTransactions() { return state().finished; }

const std::vector<std::string>& purchaseRequests() { return state().requests; }

void reset() {
    auto& st = state();
    // The counter has to outlive the cleared State: were it back at 0, callbacks from generation 0
    // would pass as current. The open alerts are moved out first so that their ids are still there
    // to cancel.
    unsigned next = st.generation + 1;
    auto open = std::move(st.confirmations);
    st = State{};
    st.generation = next;
    // Their callbacks see the new generation and deliver nothing.
    for (alerts::AlertId id : open) cancelAlert(id);
}

}  // namespace platform::store
