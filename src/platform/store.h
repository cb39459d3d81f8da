// The in-app store service: initialise with a store name and a transaction
// listener, load products, purchase by product identifier, finish transactions.
//
// This platform has no payment provider. The local store completes a purchase
// only when the setting "storeSandbox" is on (development and tests): it then
// asks for a confirmation in an alert with "Buy" and "Cancel" and reports the
// transaction as "purchased" or "cancelled". Without the sandbox every purchase
// ends as "failed". Transactions reach the listener on the main thread, never
// inside purchase() itself.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform::store {

struct Transaction {
    std::string identifier;         // unique per transaction
    std::string state;              // "purchased", "restored", "cancelled", "refunded", "failed", ...
    std::string productIdentifier;  // the product asked for
    std::string errorType;          // set when "failed"
    std::string errorString;
};

struct TransactionEvent {
    Transaction transaction;
};
using TransactionListener = std::function<void(const TransactionEvent&)>;

struct Product {
    std::string title;
    std::string description;
    std::string localizedPrice;
    std::string productIdentifier;
};
struct ProductsEvent {
    std::vector<Product> products;
    std::vector<std::string> invalidProducts;
};
using ProductsListener = std::function<void(const ProductsEvent&)>;

// Sets the store up; a second call replaces the name and the listener.
void init(const std::string& storeName, TransactionListener listener);
bool isActive();
const std::string& storeName();

// Reports the products on the next frame. The local store has no price list:
// every identifier comes back as a product titled with its identifier.
void loadProducts(const std::vector<std::string>& productIdentifiers, ProductsListener onLoaded);

// Starts a purchase; false when the store is not set up.
bool purchase(const std::string& productIdentifier);

// Tells the store the transaction was handled; it is no longer pending.
void finishTransaction(const Transaction& transaction);

// ---- for tests ----
// Hands a transaction to the listener at once, as the store would; false
// without a listener. An empty identifier gets a fresh one.
bool injectTransaction(const std::string& state, const std::string& identifier, const std::string& productIdentifier,
                       const std::string& errorType = "", const std::string& errorString = "");
// Identifiers delivered and not finished yet, oldest first.
std::vector<std::string> pendingTransactions();
// Identifiers finished since the last reset, in order (repeats kept).
const std::vector<std::string>& finishedTransactions();
// The products asked for by purchase() since the last reset.
const std::vector<std::string>& purchaseRequests();
// Forgets the listener, the pending and finished transactions and the requests;
// cancels an open confirmation.
void reset();

}  // namespace platform::store
