// The skin shop of the shipped game scene, driven through its buttons as a player taps them:
// opened from the start screen, a skin bought with enough coins and worn at once, one refused for
// too few, an owned one taken off and put on again, everything kept (by the skins' ids) across a
// restart; a skin changes the look only.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/engine_setup.h"
#include "app/state_dump.h"
#include "game/game_manager.h"
#include "kit/managers/level_manager.h"
#include "kit/save/coin_bank.h"
#include "kit/shop/shop_panel.h"
#include "kit/shop/skin_look.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_service.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/services/analytics_service.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace {

using Reusable::Shop::SkinLook;

struct Launch {
    explicit Launch(const std::filesystem::path& data) {
        engine = app::makeEngine({{}, data, 1});
        engine->log().setEcho(false);
        ui = &engine->service<platform::ui::UiSystem>();
        input = &engine->service<platform::input::InputService>();
        engine->loadScene("Runner");
        frames(30); // past the touch block
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame(1.0f / 60);
    }
    platform::core::SceneObject& named(const char* name) { return *engine->scene().findIncludingInactive(name); }
    std::string label(const std::string& name) { return named(name.c_str()).get<platform::ui::TextLabel>()->text; }
    void tap(const std::string& name) {
        ui->layout(ui->screenSize());
        const glm::vec2 at = named(name.c_str()).get<platform::ui::UiRect>()->screenRect().center();
        ASSERT_EQ(ui->hitTest(at), named(name.c_str()).get<platform::ui::Button>()) << name << " is what a tap there reaches";
        input->state().pointerDown(at);
        ui->pointerDown(at);
        frames(1);
        input->state().pointerUp(at);
        ui->pointerUp(at);
        frames(1);
    }
    int coins() { return Reusable::Save::CoinBank::Instance()->coins; }
    SkinLook& look() { return *engine->scene().first<SkinLook>(); }
    platform::core::Color drawn(const char* part) {
        auto* player = engine->scene().find("Player_Hand").get();
        // The part under the player's look.
        std::function<platform::scene::MeshRenderer*(platform::core::SceneObject&)> find =
            [&](platform::core::SceneObject& o) -> platform::scene::MeshRenderer* {
            if (o.name() == part) return o.get<platform::scene::MeshRenderer>();
            for (size_t i = 0; i < o.transform().childCount(); ++i)
                if (auto* r = find(o.transform().child(i).object())) return r;
            return nullptr;
        };
        return find(*player)->color();
    }

    std::unique_ptr<platform::core::Engine> engine;
    platform::ui::UiSystem* ui = nullptr;
    platform::input::InputService* input = nullptr;
};

nlohmann::json onDisk(const std::filesystem::path& data) {
    std::ifstream in(data / "settings.json");
    return nlohmann::json::parse(in);
}

TEST(Shop, BuyRefuseChooseAndSurviveARestart) {
    test_support::TempDir dir{"shop"};
    std::ofstream(dir.path() / "settings.json") << R"({ "COINS": 55 })";
    const platform::core::Color mint{0x8F / 255.0f, 0xE3 / 255.0f, 0xC0 / 255.0f, 1.0f};
    const platform::core::Color navy{0x2E / 255.0f, 0x4A / 255.0f, 0x8C / 255.0f, 1.0f};
    platform::core::Color palmAsMade;
    {
        Launch l(dir.path());
        palmAsMade = l.drawn("Palm");
        l.tap("OpenShopButton");
        ASSERT_TRUE(l.named("ShopPanel").activeInHierarchy());
        EXPECT_EQ(l.label("ShopCoins"), "55");
        EXPECT_EQ(l.label("ShopName0"), "mint glove");
        EXPECT_EQ(l.label("ShopAction0"), "20");
        EXPECT_FALSE(l.engine->scene().first<GameManager>()->game_Started) << "taps in the shop start no run";

        // Enough coins: bought, worn at once, and stored in one write.
        l.tap("ShopButton0");
        EXPECT_EQ(l.coins(), 35);
        EXPECT_EQ(l.label("ShopAction0"), "worn");
        EXPECT_EQ(l.label("ShopCoins"), "35");
        EXPECT_EQ(l.look().wornHand, 1);
        EXPECT_EQ(l.drawn("Palm"), mint);
        auto disk = onDisk(dir.path());
        EXPECT_EQ(disk["COINS"], 35);
        EXPECT_EQ(disk["SKIN_OWNED_1"], 1);
        EXPECT_EQ(disk["SKIN_WORN_0"], 1);
        const auto& events = l.engine->service<platform::services::AnalyticsService>().events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().event, platform::services::AnalyticsService::kSkinBought);
        EXPECT_EQ(events.back().params.at("skin"), "1");
        EXPECT_EQ(events.back().params.at("price"), "20");

        // Too few coins: refused, nothing spent, nothing owned.
        l.tap("ShopButton4");
        EXPECT_EQ(l.coins(), 35);
        EXPECT_EQ(l.label("ShopMessage"), "not enough coins");
        EXPECT_EQ(l.label("ShopAction4"), "90");
        EXPECT_FALSE(onDisk(dir.path()).contains("SKIN_OWNED_5"));

        l.tap("ShopButton1"); // the navy sleeve, 30
        EXPECT_EQ(l.coins(), 5);
        EXPECT_EQ(l.label("ShopMessage"), "");
        EXPECT_EQ(l.drawn("Sleeve"), navy);
        EXPECT_EQ(l.drawn("Palm"), mint) << "a sleeve leaves the glove on";

        // Choosing among owned skins: the worn one comes off, and goes back on.
        l.tap("ShopButton0");
        EXPECT_EQ(l.label("ShopAction0"), "wear");
        EXPECT_EQ(l.drawn("Palm"), palmAsMade);
        EXPECT_EQ(l.coins(), 5) << "an owned skin costs nothing again";
        l.tap("ShopButton0");
        EXPECT_EQ(l.label("ShopAction0"), "worn");
        l.tap("ShopCloseButton");
        EXPECT_FALSE(l.named("ShopPanel").activeInHierarchy());
        l.engine->quit();
    }
    Launch again(dir.path());
    EXPECT_EQ(again.coins(), 5);
    EXPECT_EQ(again.look().wornHand, 1);
    EXPECT_EQ(again.look().wornSleeve, 2);
    EXPECT_EQ(again.drawn("Palm"), mint);
    EXPECT_EQ(again.drawn("Sleeve"), navy);
    again.tap("OpenShopButton");
    EXPECT_EQ(again.label("ShopAction0"), "worn");
    EXPECT_EQ(again.label("ShopAction1"), "worn");
    EXPECT_EQ(again.label("ShopAction2"), "45");
}

} // namespace

namespace {

// A run's state dump at the end of a scripted stretch of level 1, worn skins stored beforehand.
nlohmann::ordered_json dumpWith(const std::filesystem::path& data, const nlohmann::json& stored) {
    std::ofstream(data / "settings.json") << stored.dump();
    auto engine = app::makeEngine({{}, data, 1});
    engine->log().setEcho(false);
    auto& input = engine->service<platform::input::InputService>();
    input.state().setScreenSize(540, 960);
    engine->loadScene("Runner");
    for (int f = 0; f < 60 * 8; ++f) {
        if (f == 20) {
            input.state().pointerDown({270.0f, 336.0f});
            engine->service<platform::ui::UiSystem>().pointerDown({270.0f, 336.0f});
        }
        engine->runFixedFrame(60.0);
    }
    return app::dumpState(*engine);
}

// The dump without what the skin itself decides: the worn ids (the SkinLook's fields and their
// stored keys), the colour drawn on the dressed parts, and the shop's rows, which show them.
nlohmann::ordered_json withoutTheSkin(nlohmann::ordered_json d) {
    for (auto& o : d["objects"]) {
        const std::string path = o["path"].get<std::string>();
        const bool dressed = path.rfind("Player_Hand/", 0) == 0;
        if (path.rfind("ShopCanvas/ShopPanel/ShopRow", 0) == 0) o["components"] = nlohmann::ordered_json::array();
        for (auto& c : o["components"]) {
            if (c["type"] == "SkinLook")
                for (const char* f : {"wornHand", "wornSleeve", "wornGlass"}) c["fields"].erase(f);
            if (dressed && c["type"] == "MeshRenderer") c["fields"].erase("drawn");
        }
    }
    for (auto it = d["storedSettings"].begin(); it != d["storedSettings"].end();)
        it = it.key().rfind("SKIN_", 0) == 0 ? d["storedSettings"].erase(it) : std::next(it);
    return d;
}

TEST(Skins, ChangeTheLookOnly) {
    test_support::TempDir dir{"skins-look-only"};
    const auto plain = dumpWith(dir.path(), nlohmann::json::object());
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    const auto dressed =
        dumpWith(dir.path(), {{"SKIN_OWNED_5", 1}, {"SKIN_OWNED_6", 1}, {"SKIN_WORN_0", 5}, {"SKIN_WORN_1", 6}});
    ASSERT_NE(plain, dressed) << "the skins show";
    EXPECT_EQ(withoutTheSkin(plain), withoutTheSkin(dressed));
}

} // namespace
