// The icon cache against a real local HTTPS server: one download per
// address, three at a time, an index that survives restarts and damage,
// and failed downloads that free their place and come back next start.

#include "game/parent/local_file_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "game/parent/file_index.h"
#include "tests/game/parent/promo_world.h"

namespace town::testing {
namespace {

using TikoFMK::DownloadManager;
using TikoFMK::IconState;
using TikoFMK::LocalFileManager;

// Binary mode keeps the bytes as stored, so decodeIndex sees the index exactly as it lies on disk.
// A file that can't be opened reads as an empty string.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileIndexTest, LengthsAreLeb128AndDamageKeepsTheRecordsBefore) {
    // The 10 characters of the prefix plus 190 make 200, a length above 127, so its LEB128 form
    // needs two bytes.
    const std::string remote = "https://h/" + std::string(190, 'a');
    ASSERT_EQ(remote.size(), 200u);
    const std::string local = TikoFMK::sha1Hex(remote);
    const std::string bytes = TikoFMK::encodeIndex({{local, remote}});
    // One length byte, the 40 hex digits of the SHA-1, two length bytes and the address: 243 bytes
    // in all.
    ASSERT_EQ(bytes.size(), 1 + 40 + 2 + 200u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x28);
    // 200 is 72 + 128: the low seven bits, 0x48, with the continuation bit set give 0xC8, and the
    // remaining 1 follows in the next byte.
    EXPECT_EQ(static_cast<unsigned char>(bytes[41]), 0xC8);
    EXPECT_EQ(static_cast<unsigned char>(bytes[42]), 0x01);
    EXPECT_EQ(TikoFMK::sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");

    const std::vector<TikoFMK::IndexRecord> two = {{local, remote}, {"b", "c"}};
    const std::string whole = TikoFMK::encodeIndex(two);
    EXPECT_EQ(TikoFMK::decodeIndex(whole).records, two);
    EXPECT_FALSE(TikoFMK::decodeIndex(whole).damaged);
    // The second record takes 4 bytes, so the whole is 247 and the cuts run from 1 to 246. Cutting
    // at 243 falls on the border between the records and looks like a complete index; any other
    // cut is damage, and the first record survives it once its 243 bytes are there.
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        const auto decoded = TikoFMK::decodeIndex(std::string_view(whole).substr(0, cut));
        EXPECT_EQ(decoded.damaged, cut != bytes.size()) << cut;
        EXPECT_EQ(decoded.records.size(), cut >= bytes.size() ? 1u : 0u) << cut;
    }
    // A length past the end, and one that never ends.
    EXPECT_TRUE(TikoFMK::decodeIndex(std::string("\xff\xff\xff\x7f" "abc", 7)).damaged);
    // Twelve bytes that all have the continuation bit set: the length has no last byte, so
    // decoding must give up instead of reading on.
    EXPECT_TRUE(TikoFMK::decodeIndex(std::string(12, '\x80')).damaged);
}

class IconCacheTest : public ::testing::Test {
  protected:
    PromoSite site;
    void SetUp() override {
        // Icon i is 8 + i pixels wide, so the width alone tells which picture came back.
        for (int i = 0; i < 6; ++i) site.write("icons/" + std::to_string(i) + ".png", pngBytes(8 + i, 8));
    }
    std::string icon(int i) { return site.url("/icons/" + std::to_string(i) + ".png"); }
};

TEST_F(IconCacheTest, FiveNewIconsStartThreeAndTheRestAsEachFinishes) {
    PromoWorld world(site);
    LocalFileManager::Instance().DoInit();
    // Held answers keep their requests open, so the number in flight stands still until the test
    // releases one.
    site.server->setFault("/icons", promo::Fault::Hold);
    // Sized beforehand, so the callback of icon i fills slot i whatever the order in which the
    // downloads end.
    std::vector<engine::SpriteRef> got(5);
    for (int i = 0; i < 5; ++i)
        LocalFileManager::Instance().Get(icon(i))->GetIcon([&got, i](engine::SpriteRef s) { got[i] = s; });
    auto& downloads = DownloadManager::Instance();
    // No frame has run yet: the GetIcon calls themselves have started three downloads and queued
    // two.
    EXPECT_EQ(downloads.loadingCount(), 3u);
    EXPECT_EQ(downloads.queuedCount(), 2u);
    ASSERT_TRUE(world.runUntil([&] { return site.server->waitingHeld() == 3; }));
    // Further frames with three requests held give a wrongly started fourth one time to reach the
    // server.
    world.runFor(0.2);
    EXPECT_EQ(site.server->totalRequests(), 3);

    // One finished download frees one place: the total goes from 3 to 4 and the queue from 2 to 1.
    // The second release brings 5 and 0.
    site.server->releaseOne();
    ASSERT_TRUE(world.runUntil([&] { return site.server->totalRequests() == 4; }));
    EXPECT_EQ(downloads.queuedCount(), 1u);
    site.server->releaseOne();
    ASSERT_TRUE(world.runUntil([&] { return site.server->totalRequests() == 5; }));
    EXPECT_EQ(downloads.queuedCount(), 0u);
    site.server->releaseAll();
    ASSERT_TRUE(world.runUntil([&] { return downloads.loadingCount() == 0; }));
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(got[i], nullptr) << i;
        // Ties each slot to its own address: slot 4, for example, must hold the picture 12 pixels
        // wide.
        EXPECT_EQ(got[i]->bitmap->width, 8 + i);
    }
    // The peak covers the whole run, so a fourth request that was open between two of the checks
    // above would still show here.
    EXPECT_EQ(site.server->peakInFlight(), 3);
}

TEST_F(IconCacheTest, OneDownloadPerAddressAndCachedIconsComeBackWithoutNetwork) {
    std::filesystem::path dataRoot;
    // Kept as a string because it is needed again after the server has been reset.
    const std::string address = icon(1);
    {
        PromoWorld world(site);
        LocalFileManager::Instance().DoInit();
        auto entry = LocalFileManager::Instance().Get(icon(1));
        EXPECT_EQ(LocalFileManager::Instance().Get(icon(1)), entry);
        engine::SpriteRef first, second;
        entry->GetIcon([&](engine::SpriteRef s) { first = s; });
        // No frame runs between the two calls, so the second joins a download still under way.
        // Both callbacks must get the same sprite from a single request.
        entry->GetIcon([&](engine::SpriteRef s) { second = s; });
        ASSERT_TRUE(world.runUntil([&] { return first && second; }));
        EXPECT_EQ(first, second);
        EXPECT_EQ(site.server->requestCount("/icons/1.png"), 1);
        // A ready entry calls back before GetIcon returns.
        bool now = false;
        entry->GetIcon([&](engine::SpriteRef s) { now = s == first; });
        EXPECT_TRUE(now);
        // The file is named by the hash of its address, with no extension.
        EXPECT_EQ(entry->localFile,
                  world.dataRoot() / "promos/icons" / TikoFMK::sha1Hex(icon(1)));
        dataRoot = world.dataRoot();
        // The data folder outlives the world: copy it to a place of the test's own.
        std::filesystem::copy(dataRoot, site.folder.root() / "data",
                              std::filesystem::copy_options::recursive);
        dataRoot = site.folder.root() / "data";
    }
    site.server.reset();  // no network from here on
    PromoWorld restarted(site, dataRoot);
    LocalFileManager::Instance().DoInit();
    auto entry = LocalFileManager::Instance().Get(address);
    // No frame has run since DoInit, so READY can come only from the index and the file on disk.
    EXPECT_EQ(entry->state, IconState::READY);
    engine::SpriteRef sprite;
    entry->GetIcon([&](engine::SpriteRef s) { sprite = s; });
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->bitmap->width, 9);
    EXPECT_EQ(sprite->pivot.x, 0.5f);
}

TEST_F(IconCacheTest, FailedDownloadsFreeTheirPlaceAndAreTriedAgainNextStart) {
    const auto dataRoot = site.folder.root() / "data";
    std::filesystem::create_directories(dataRoot);
    {
        PromoWorld world(site, dataRoot);
        LocalFileManager::Instance().DoInit();
        site.write("icons/broken.png", "not a picture");
        // Three ways to fail: a file the server does not have, a body that arrives but is no
        // picture, and a connection that is refused.
        const std::vector<std::string> bad = {site.url("/icons/missing.png"),
                                              site.url("/icons/broken.png"),
                                              "https://127.0.0.1:1/refused.png"};
        int failures = 0;
        for (const auto& address : bad) {
            auto entry = LocalFileManager::Instance().Get(address);
            // Added before GetIcon starts the download, so the failure can't pass unheard.
            entry->failedListeners.push_back([&] { ++failures; });
            entry->GetIcon([](engine::SpriteRef) { ADD_FAILURE() << "a failed icon calls back"; });
        }
        engine::SpriteRef good;
        // The three bad addresses already hold the three places, so this icon has to wait in the
        // queue. Its arrival proves that a failure frees a place.
        LocalFileManager::Instance().Get(icon(2))->GetIcon([&](engine::SpriteRef s) { good = s; });
        // The downloads end in any order: under load the good icon may come
        // before a failed one has been checked and thrown away.
        ASSERT_TRUE(world.runUntil([&] { return good != nullptr && failures == 3; }))
            << failures << " of 3 failures heard";
        EXPECT_TRUE(world.logged("could not download file " + bad[0] + " : HTTP status 404"));
        EXPECT_TRUE(world.logged("could not download file " + bad[1] + " : not a picture"));
        // Within the same run a failed entry stays LOADING; the new attempt comes with the next
        // start.
        EXPECT_EQ(LocalFileManager::Instance().Get(bad[0])->state, IconState::LOADING);
        EXPECT_FALSE(std::filesystem::exists(dataRoot / "promos/icons" / TikoFMK::sha1Hex(bad[1])));
        // Read while the first world is still alive: the index is already on disk by now, without
        // waiting for a shutdown, and names only the icon that succeeded.
        const auto index = TikoFMK::decodeIndex(readAll(dataRoot / "promos/data.dat"));
        ASSERT_EQ(index.records.size(), 1u);
        EXPECT_EQ(index.records[0].remote, icon(2));
    }
    site.write("icons/missing.png", pngBytes(5, 5));
    PromoWorld restarted(site, dataRoot);
    LocalFileManager::Instance().DoInit();
    engine::SpriteRef retried;
    LocalFileManager::Instance().Get(site.url("/icons/missing.png"))->GetIcon([&](engine::SpriteRef s) {
        retried = s;
    });
    ASSERT_TRUE(restarted.runUntil([&] { return retried != nullptr; }));
    // The site outlives both worlds, so its count spans them: one 404 in the first run and one
    // success in the second, with no retry in between.
    EXPECT_EQ(site.server->requestCount("/icons/missing.png"), 2);
}

TEST_F(IconCacheTest, DamagedIndexLosesOnlyTheDamagedRecords) {
    const auto dataRoot = site.folder.root() / "data";
    const auto icons = dataRoot / "promos/icons";
    std::filesystem::create_directories(icons);
    // Stores the bytes under the name the cache expects and returns the matching record, so a
    // record made here has its file on disk.
    auto put = [&](const std::string& address, const std::string& bytes) {
        std::ofstream(icons / TikoFMK::sha1Hex(address), std::ios::binary) << bytes;
        return TikoFMK::IndexRecord{TikoFMK::sha1Hex(address), address};
    };
    const auto good1 = put("https://x/good1.png", pngBytes(3, 3));
    const auto good2 = put("https://x/good2.png", pngBytes(4, 4));
    const auto broken = put("https://x/broken.png", "garbage");
    const TikoFMK::IndexRecord missing{TikoFMK::sha1Hex("https://x/gone.png"), "https://x/gone.png"};
    // A local name that climbs out of the icons folder and is not the hash of its address.
    const TikoFMK::IndexRecord escaping{"../../../../etc/passwd", "https://x/evil.png"};
    // Points at the file of good1, which exists and is a picture, though its name is not the hash
    // of this address.
    const TikoFMK::IndexRecord mismatched{good1.local, "https://x/other.png"};
    std::string bytes =
        TikoFMK::encodeIndex({good1, broken, missing, escaping, mismatched, good2});
    // Thirty bytes hold the length byte and 29 of the 40 hex digits, so the index ends in the
    // middle of a name.
    bytes += TikoFMK::encodeIndex({{TikoFMK::sha1Hex("https://x/cut.png"), "https://x/cut.png"}})
                 .substr(0, 30);
    std::ofstream(dataRoot / "promos/data.dat", std::ios::binary) << bytes;
    std::ofstream(icons / "0123.part7") << "half an icon";

    PromoWorld world(site, dataRoot);
    LocalFileManager::Instance().DoInit();
    std::vector<std::string> ready;
    for (const auto& entry : LocalFileManager::Instance().entries()) {
        if (entry->state == IconState::READY) ready.push_back(entry->remote);
    }
    // good2 stands behind four rejected records, so its presence shows that a bad record does not
    // stop the reading of those after it.
    EXPECT_EQ(ready, (std::vector<std::string>{good1.remote, good2.remote}));
    // DoInit has also written the index anew, without the rejected records and the cut tail.
    EXPECT_EQ(TikoFMK::decodeIndex(readAll(dataRoot / "promos/data.dat")).records,
              (std::vector<TikoFMK::IndexRecord>{good1, good2}));
    EXPECT_FALSE(std::filesystem::exists(icons / "0123.part7"));
}

TEST_F(IconCacheTest, NoIndexFileIsAnEmptyCache) {
    PromoWorld world(site);
    LocalFileManager::Instance().DoInit();
    EXPECT_TRUE(LocalFileManager::Instance().entries().empty());
    // Starting with an empty cache must not create an index file by itself.
    EXPECT_FALSE(std::filesystem::exists(world.dataRoot() / "promos/data.dat"));
}

}  // namespace
}  // namespace town::testing
