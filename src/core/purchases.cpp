/*
 * Sells currency packs through the platform store and pays out redemption codes. Starting the
 * store registers the transaction callback, which matches a bought product to a pack, records the
 * transaction in the database, adds the currency, tells the backend and then finishes the
 * transaction. The record has to come before the credit, because it is what stops a repeated
 * delivery from paying twice. Redemption codes take a separate path: the claim status is checked
 * first, then the kind decides between currency, points and an award. Each path reports through
 * its own dialog slot.
 */
#include "core/purchases.h"

#include <cstdlib>
#include <memory>

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/services.h"
#include "core/translation.h"
#include "core/zooawards.h"
#include "platform/clock.h"
#include "platform/resets.h"

namespace core {

PurchasesState purchasesState;

namespace {

// The packs in the order the store is asked about them; "125zoobucks2" last.
const std::vector<CurrencyPack> kPacks = {
    {"20zoobucks", "zoobucks", 20},          {"125zoobucks", "zoobucks", 125},
    {"300zoobucks", "zoobucks", 300},        {"700zoobucks", "zoobucks", 700},
    {"2000zoobucks", "zoobucks", 2000},      {"5000zoobucks", "zoobucks", 5000},
    {"1500000zoocoins", "zoocoins", 1500000}, {"200000zoocoins", "zoocoins", 200000},
    {"35000zoocoins", "zoocoins", 35000},    {"500000zoocoins", "zoocoins", 500000},
    {"90000zoocoins", "zoocoins", 90000},    {"5000zoocoins", "zoocoins", 5000},
    {"125zoobucks2", "zoobucks", 125},
};
// One less than the number of packs: "125zoobucks2" is not asked about, yet packForProduct
// searches the whole list and still credits it. A new pack for the store goes before that last
// entry, and this count rises with it.
constexpr std::size_t kStoreProductCount = 12;

platform::ObjectPtr showMessageBox(const MessageBoxOptions& options) { return services().showMessageBox(options); }

void closeMessageBox(const platform::ObjectPtr& box) {
    if (box) services().closeMessageBox(box);
}

// ---- Credited transactions -----------------------------------------------------

bool ensureCreditedTable() {
    // Called before each use of the table, which is harmless once it exists. UNIQUE makes a second
    // insert of the same transaction id fail.
    return db.exec(
        "CREATE TABLE IF NOT EXISTS creditedtransactions (id INTEGER PRIMARY KEY, transactionid TEXT UNIQUE, "
        "productid TEXT, credited INTEGER)");
}

bool alreadyCredited(const std::string& transactionId) {
    // A table that cannot be made also gives false, but that does not lead to a credit:
    // rememberCredit then fails on the same step.
    if (transactionId.empty() || !ensureCreditedTable()) return false;
    return !db.query("SELECT id FROM creditedtransactions WHERE transactionid = ?", {transactionId}).empty();
}

// Written before the credit: a transaction delivered again finds it.
bool rememberCredit(const platform::store::Transaction& t) {
    if (t.identifier.empty()) return true;  // nothing to know it by again
    if (!ensureCreditedTable()) return false;
    // The credited column holds the time of the record, not an amount.
    return db.run("INSERT INTO creditedtransactions (transactionid, productid, credited) VALUES (?, ?, ?)",
                  {t.identifier, t.productIdentifier, static_cast<long long>(platform::clock::now())});
}

// ---- Redemption ----------------------------------------------------------------

// A claim status as a number; nothing when it is missing or not a number.
std::optional<double> claimNumber(const platform::Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Without this check an empty string would pass as 0, since strtod stops at once on the
        // terminator.
        if (s.empty()) return std::nullopt;
        char* end = nullptr;
        double d = std::strtod(s.c_str(), &end);
        // The whole string has to be a number: "-1023" gives -1023, while "12abc" stops at the a
        // and gives nothing.
        if (end && *end == '\0') return d;
    }
    return std::nullopt;
}

// The OK button closes its own dialog, and empties the slot when the slot
// still holds it.
void showRedemptionDialog(const std::string& text) {
    // The callback is built before its box exists, so it shares a holder that is filled once the
    // box is made. The pointer inside is weak, so the callback does not keep the box alive.
    auto self = std::make_shared<std::weak_ptr<platform::DisplayObject>>();
    MessageBoxOptions options;
    options.text = text;
    options.onOk = [self] {
        platform::ObjectPtr box = self->lock();
        if (!box) return;
        if (newCommentDlg == box) newCommentDlg = nullptr;
        closeMessageBox(box);
    };
    platform::ObjectPtr box = showMessageBox(options);
    *self = box;
    // A redemption dialog still open is not closed here; it only loses the slot, and its OK button
    // still closes it through its own pointer.
    newCommentDlg = box;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

const std::vector<CurrencyPack>& currencyPacks() { return kPacks; }

std::optional<CurrencyPack> packForProduct(const std::string& id) {
    for (const CurrencyPack& pack : kPacks) {
        // Full identifiers are compared, so a bare pack name does not match, and "125zoobucks" is
        // not taken for "125zoobucks2".
        if (id == productIdentifier(pack.name)) return pack;
    }
    return std::nullopt;
}

// Used both for asking the store and for matching its answers, so the two always agree on the
// form.
std::string productIdentifier(const std::string& packName) { return packageIdentifier() + "." + packName; }

void initStore() {
    if (!hasInAppPurchases) return;
    transactionStatusDlg = nullptr;
    // Emptied first, so that a second start does not list the products twice.
    arrayOfProductIdentifiers.clear();
    for (std::size_t i = 0; i < kStoreProductCount; ++i) {
        arrayOfProductIdentifiers.push_back(productIdentifier(kPacks[i].name));
    }
    // The callback is handed over here, before products are requested; the request itself is made
    // on the iPhone only.
    platform::store::init(isIPhone ? "apple" : "google", transactionCallback);
    if (isIPhone) platform::store::loadProducts(arrayOfProductIdentifiers, loadProductsCallback);
}

void showTransactionStatusDialog(const std::string& text) {
    // One at a time: an older dialog's OK could otherwise close this one.
    closeTransactionStatusDlg();
    MessageBoxOptions options;
    options.text = text;
    options.tutorialImage = true;
    options.onOk = [] { closeTransactionStatusDlg(); };
    transactionStatusDlg = showMessageBox(options);
}

// Tells whether a dialog was open.
bool closeTransactionStatusDlg() {
    if (!transactionStatusDlg) return false;
    platform::ObjectPtr box = std::move(transactionStatusDlg);
    // The slot is empty before the box is closed, so a call that comes back here during the
    // closing finds nothing and returns false.
    transactionStatusDlg = nullptr;
    closeMessageBox(box);
    return true;
}

// The order of the checks matters: known transaction, known product, written record, and only then
// the credit.
void transactionCallback(const platform::store::TransactionEvent& event) {
    const platform::store::Transaction& t = event.transaction;
    services().closeLoadingDialog();

    if (t.state == "purchased" || t.state == "restored") {
        printDebug("Transaction " + t.state + ": " + t.productIdentifier + " (" + t.identifier + ")");
        // A repeated delivery gets neither currency nor a dialog, but it still reaches
        // finishTransaction below.
        if (alreadyCredited(t.identifier)) {
            printDebug("Transaction already credited: " + t.identifier);
        } else if (auto pack = packForProduct(t.productIdentifier); !pack) {
            printDebug("Transaction for an unknown product: " + t.productIdentifier);
            showTransactionStatusDialog(getTranslationText("couldnotcompletepurchase"));
        } else if (!rememberCredit(t)) {
            // Left unfinished, so that a store that hands it over again gets it credited then.
            printDebug("Transaction not recorded: " + db.lastError());
            // The early return skips finishTransaction, the only path in this function that does
            // so.
            showTransactionStatusDialog(getTranslationText("couldnotcompletepurchase"));
            return;
        } else {
            if (pack->type == "zoobucks") addBucks(pack->count);
            else addCoins(pack->count);
            // The player already has the currency at this point; the backend is told afterwards
            // and its answer is not awaited here.
            callToBackend("addpurchase.php", backendParams({{"playerid", playerID},
                                                            {"type", pack->type},
                                                            {"count", std::to_string(pack->count)}}));
            showTransactionStatusDialog(getTranslationText("completedpurchase"));
        }
    } else if (t.state == "cancelled" || t.state == "refunded") {
        // These states leave the balance as it is and show no dialog.
        printDebug("Transaction " + t.state + ": " + t.productIdentifier);
    } else if (t.state == "failed") {
        printDebug("Transaction failed: " + t.errorType + " " + t.errorString);
        showTransactionStatusDialog(getTranslationText("couldnotcompletepurchase"));
    } else {
        printDebug("Transaction in state \"" + t.state + "\": " + t.productIdentifier);
    }
    platform::store::finishTransaction(t);
}

// Only writes to the debug log; no product data is kept.
void loadProductsCallback(const platform::store::ProductsEvent& event) {
    printDebug("Products loaded: " + std::to_string(event.products.size()));
    for (const auto& p : event.products) {
        printDebug(p.title + " | " + p.description + " | " + p.localizedPrice + " | " + p.productIdentifier);
    }
    printDebug("Invalid products: " + std::to_string(event.invalidProducts.size()));
    for (const auto& id : event.invalidProducts) printDebug(id);
}

// A status that is 0, or a negative number other than the three tested below, goes on to the
// payout. A missing or unreadable one is answered as an invalid code.
void processRedemptionCode(const platform::Json& kindValue, const platform::Json& countValue,
                           const platform::Json& claimStatus) {
    const std::string support = supportEmail();
    const std::optional<double> status = claimNumber(claimStatus);
    if (!status) return showRedemptionDialog(getTranslationText("codenotvalid", support));
    if (*status == -1023) return showRedemptionDialog(getTranslationText("codeonepermonth"));
    if (*status == -1025 || *status > 0) return showRedemptionDialog(getTranslationText("codealreadyused", support));
    if (*status == -1026) return showRedemptionDialog(getTranslationText("codenewplayersonly", support));

    const std::string kind = kindValue.is_string() ? kindValue.get<std::string>() : "";
    const long long count = platform::jsonInt(countValue);
    const std::string amount = std::to_string(count);
    std::string key;
    bool award = false;
    if (kind == "zoobucks") {
        addBucks(count);
        key = "creditedzoobucks";
    } else if (kind == "points") {
        addPoints(count);
        key = "creditedzoopoints";
    } else if (contains(kind, "days")) {
        // From here on a part of the kind is enough, and the first match wins: a kind holding both
        // "days" and "feeding" gets the days message. The award itself receives the full kind.
        award = true;
        key = "crediteddaysaward";
    } else if (contains(kind, "zooshows")) {
        award = true;
        key = "creditedzooshowsaward";
    } else if (contains(kind, "feeding")) {
        award = true;
        key = "creditedfeedingaward";
    } else if (contains(kind, "breeding")) {
        award = true;
        key = "creditedbreedingaward";
    } else if (contains(kind, "trash")) {
        award = true;
        key = "creditedtrashaward";
    } else if (kind == "zoocoins") {
        addCoins(count);
        key = "creditedzoocoins";
    } else {
        // An unknown kind, or one that is not a string and so became empty, ends without payout or
        // dialog.
        return;
    }
    if (award) incZooAwards(kind, count);
    showRedemptionDialog(getTranslationText(key, amount));
}

// Only memory is cleared. The creditedtransactions table stays, so transactions recorded earlier
// are still recognised after a reset.
void resetPurchases() { purchasesState = PurchasesState{}; }

const platform::ResetRegistration purchasesReset{platform::ResetOrder::Core, "core.purchases", resetPurchases};

}  // namespace core
