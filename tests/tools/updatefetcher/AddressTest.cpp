#include "tools/updatefetcher/Address.h"

#include <gtest/gtest.h>

using namespace updatefetcher;

namespace {

TEST(AddressTest, TrustsHttpsAndThisMachine) {
  for (const char* address : {"https://example.org/feed", "HTTPS://Example.org:8443/feed?x",
                              "http://127.0.0.1:80/", "http://[::1]:8080/feed", "http://localhost/feed"})
    EXPECT_TRUE(isTrustworthy(address)) << address;
  for (const char* address :
       {"http://example.org/", "http://127.0.0.1.example.org/", "http://localhost@example.org/",
        "https://me:secret@example.org/", "https://me@example.org/", "ftp://example.org/",
        "file:///etc/passwd", "example.org/feed", "https://", "", "https://exa mple.org/"})
    EXPECT_FALSE(isTrustworthy(address)) << address;
}

TEST(AddressTest, NothingLeadsFromHttpsToLess) {
  EXPECT_TRUE(mayLeadTo("https://example.org/", "https://example.com/"));
  EXPECT_TRUE(mayLeadTo("http://localhost/", "https://example.com/"));
  EXPECT_TRUE(mayLeadTo("http://localhost/", "http://127.0.0.1/"));
  EXPECT_FALSE(mayLeadTo("https://example.org/", "http://localhost/"));
  EXPECT_FALSE(mayLeadTo("https://example.org/", "http://example.org/"));
  EXPECT_FALSE(mayLeadTo("http://localhost/", "http://example.org/"));
}

}  // namespace
