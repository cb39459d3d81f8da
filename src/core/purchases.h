// Currency packs bought through the in-app store and redemption codes: the
// store's set-up, the transaction listener that credits a pack and reports it,
// the status dialogs, and the credit for a redeemed code.
//
// A store transaction is credited at most once: its identifier is written to
// table `creditedtransactions` of data.db before the credit, and a transaction
// seen again is only finished.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/json.h"
#include "platform/store.h"

namespace core {

// One pack of the store: its name (the last part of the product identifier)
// and what it credits.
struct CurrencyPack {
    std::string name;
    std::string type;  // "zoobucks" or "zoocoins", as reported
    long long count = 0;
};
// Every pack, "125zoobucks2" included (bought outside the iPhone store).
const std::vector<CurrencyPack>& currencyPacks();
// The pack of a product identifier, matched whole; nothing for any other.
std::optional<CurrencyPack> packForProduct(const std::string& productIdentifier);
// The package identifier setting, a dot and the pack name.
std::string productIdentifier(const std::string& packName);

// The store's state of the run.
struct PurchasesState {
    // The twelve identifiers the store is asked about (without "125zoobucks2").
    std::vector<std::string> arrayOfProductIdentifiers;
    // The purchase status dialog while one is shown.
    platform::ObjectPtr transactionStatusDlg;
    // Shared with the coins menu's code-entry dialog; holds the latest
    // redemption result dialog.
    platform::ObjectPtr newCommentDlg;
};
extern PurchasesState purchasesState;

inline std::vector<std::string>& arrayOfProductIdentifiers = purchasesState.arrayOfProductIdentifiers;
inline platform::ObjectPtr& transactionStatusDlg = purchasesState.transactionStatusDlg;
inline platform::ObjectPtr& newCommentDlg = purchasesState.newCommentDlg;


// Sets the store up (only with hasInAppPurchases): "apple" in iPhone builds,
// "google" in all others, with transactionCallback as listener; iPhone builds
// also load the products.
void initStore();

// Shows a status dialog with the text, closing the one shown before.
void showTransactionStatusDialog(const std::string& text);
// Closes the status dialog; true when there was one.
bool closeTransactionStatusDlg();

// The store's listener: closes the loading dialog, credits and reports a
// purchased or restored pack once, tells the outcome, finishes the transaction.
void transactionCallback(const platform::store::TransactionEvent& event);
void loadProductsCallback(const platform::store::ProductsEvent& event);

// A redemption result: the kind, the count and the claim status of the first
// code of a "getredemptioncode.php" reply (null when missing; the count and the
// claim status may be numeric text). Credits and shows the outcome.
void processRedemptionCode(const platform::Json& kind, const platform::Json& count, const platform::Json& claimStatus);

// Forgets the identifiers and both dialog slots (the hooks stay).
void resetPurchases();

}  // namespace core
