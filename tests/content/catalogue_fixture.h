// A fresh engine, the built-in translation tables, the catalogue built (again)
// in the given language, its lists put into zooItemsInfo as the start does, and
// the catalogue installed in the core's service table.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/cataloguelookups.h"
#include "content/itemsinfo.h"
#include "core/translation.h"
#include "game/wiring.h"
#include "support/driver.h"

namespace cataloguetest {

inline void buildCatalogue(const std::string& language = "english") {
    game::resetGroup(platform::ResetOrder::Content);
    core::resetTranslations();
    core::buildTranslationTables();
    core::translationKey = language;
    content::buildItemsInfo();
    content::loadCatalogueLists();
    content::installCatalogueServices();
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { buildCatalogue(); }

    static const content::CategoryList& list(const std::string& key) {
        auto l = content::getItemsInfoByCategory(key);
        if (!l) throw std::runtime_error("no list " + key);
        return *l;
    }
    static const content::ItemInfo& row(const std::string& key, size_t position) {
        return *list(key).items.at(position - 1);
    }

    testsupport::GameDriver driver;
};

}  // namespace cataloguetest
