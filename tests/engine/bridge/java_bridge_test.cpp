// Host classes by Java name: static and instance calls with boxed values,
// the errors a façade catches, and proxies called back on a host thread.

#include "engine/bridge/java_bridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/bridge/install.h"
#include "engine/bridge/task_thread.h"
#include "engine/bridge/thread_mailbox.h"
#include "engine/core/context.h"

namespace engine {
namespace {

constexpr const char* kEcho = "org.example.Echo";
constexpr const char* kCounter = "org.example.Counter";
constexpr const char* kNotifier = "org.example.Notifier";

// Static methods: "echo"(any) returns its argument, "describe"(any) its
// Java type name, "fail"() throws like a host exception would.
class EchoStatics : public JavaObject {
  public:
    EchoStatics() : JavaObject(kEcho) {
        defineMethod("echo", 1, [](const JavaArgs& a) { return a[0]; });
        defineMethod("describe", 1,
                     [](const JavaArgs& a) { return JavaValue(std::string(javaTypeName(a[0]))); });
        // The String is unboxed before the array, so a wrong first argument is reported as
        // argument 0. "x" with {"y", "z"} gives "x,y,z"; an empty array gives the first string
        // alone.
        defineMethod("join", 2, [](const JavaArgs& a) {
            std::string out = a.get<std::string>(0);
            for (const auto& s : a.get<JavaStringArray>(1)) out += "," + s;
            return JavaValue(out);
        });
        // The return type is spelled out because a body that only throws would deduce void. The
        // exception is a plain std::runtime_error, so a caller sees a JavaException only because
        // the call path converts it.
        defineMethod("fail", 0,
                     [](const JavaArgs&) -> JavaValue { throw std::runtime_error("boom"); });
    }
};

// An instance class with state: new Counter(start), "add"(int) → int.
class Counter : public JavaObject {
  public:
    explicit Counter(int start) : JavaObject(kCounter), value_(start) {
        // The handler captures this, so each Counter adds to its own value_ and the handler must
        // not run once that Counter is gone. The result is the new total, not the amount added.
        defineMethod("add", 1, [this](const JavaArgs& a) {
            value_ += a.get<std::int32_t>(0);
            return JavaValue(value_);
        });
    }

  private:
    std::int32_t value_;
};

// A host that keeps a listener proxy and calls its "OnTick"(int) from its
// own thread, as a host's callbacks arrive.
class Notifier : public JavaObject {
  public:
    // The error callback runs for exceptions that leave a task on thread_. errors is declared
    // before thread_, so it is built first and destroyed last, and a late report still finds a
    // live mailbox.
    Notifier()
        : JavaObject(kNotifier),
          thread_("notifier", [this](const std::string& m) { errors.post(m); }) {
        // Storing the shared pointer keeps the proxy alive on the host side after the call
        // returns.
        defineMethod("setListener", 1, [this](const JavaArgs& a) {
            listener_ = a.get<JavaProxyPtr>(0);
            return JavaValue();
        });
        defineMethod("tick", 2, [this](const JavaArgs& a) {
            const std::string method = a.get<std::string>(0);
            const int count = a.get<std::int32_t>(1);
            for (int i = 0; i < count; ++i) {
                // Each task holds its own copy of the pointer, so the notifier thread never reads
                // listener_, and a later setListener does not redirect ticks already queued.
                JavaProxyPtr listener = listener_;
                thread_.post([listener, method, i] {
                    // Tick i carries i as its only argument, so a count of 50 sends 0 to 49. An
                    // exception thrown by invoke ends the task and arrives in errors.
                    listener->invoke(method, JavaArgs(method, {JavaValue(std::int32_t(i))}));
                });
            }
            return JavaValue();
        });
    }
    // "tick" only queues its calls and returns, so tests must wait here before they read ticks or
    // errors.
    void waitIdle() { thread_.waitIdle(); }
    ThreadMailbox<std::string> errors;

  private:
    JavaProxyPtr listener_;
    TaskThread thread_;
};

class TickListener : public JavaProxy {
  public:
    TickListener() : JavaProxy("org.example.Notifier$Listener") {}
    JavaValue invoke(const std::string& method, const JavaArgs& args) override {
        // The name is checked before any argument is read, so an unknown method leaves ticks
        // untouched.
        if (method != "OnTick") throw noSuchMethod(method);
        // The thread id is taken inside invoke and therefore names the thread that delivered the
        // call, not the one that reads the mailbox.
        ticks.post({args.get<std::int32_t>(0), std::this_thread::get_id()});
        return {};
    }
    ThreadMailbox<std::pair<int, std::thread::id>> ticks;
};

class JavaBridgeTest : public ::testing::Test {
  protected:
    // Installs the bridge before looking it up in the same context. Being static, it can
    // initialise the reference member below, which needs context to be declared, and so
    // constructed, first.
    static JavaBridge& installedBridge(Context& context) {
        engine::bridge::install(context);
        return context.single<JavaBridge>();
    }

    Context context;
    JavaBridge& bridge = installedBridge(context);
    // Shared with the bridge, so tests can wait on the very object that handles the static calls
    // and read its errors.
    std::shared_ptr<Notifier> notifier = std::make_shared<Notifier>();

    JavaBridgeTest() {
        bridge.defineClass(kEcho, std::make_shared<EchoStatics>());
        // The static side of Counter is a bare JavaObject without methods; the third argument is
        // the factory that construct() runs. The other two classes are registered without one,
        // which is why constructing Echo fails with NoSuchMethod.
        bridge.defineClass(kCounter, std::make_shared<JavaObject>(kCounter), [](const JavaArgs& a) {
            return std::make_shared<Counter>(a.get<std::int32_t>(0));
        });
        bridge.defineClass(kNotifier, notifier);
    }

    // Runs the call and returns the kind of the JavaException it throws. Other exception types
    // pass through and fail the test. If nothing is thrown, ADD_FAILURE has already failed the
    // test, so the HostError returned then cannot make a case pass.
    JavaException::Kind errorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const JavaException& error) {
            return error.kind();
        }
        ADD_FAILURE() << "no JavaException";
        return JavaException::Kind::HostError;
    }
};

TEST_F(JavaBridgeTest, EveryBoxedTypeCrossesUnchanged) {
    JavaClass echo(context, kEcho);
    EXPECT_EQ(echo.callStatic<bool>("echo", true), true);
    EXPECT_EQ(echo.callStatic<std::int32_t>("echo", -7), -7);
    EXPECT_EQ(echo.callStatic<float>("echo", 6.0f), 6.0f);
    EXPECT_EQ(echo.callStatic<double>("echo", 0.25), 0.25);
    EXPECT_EQ(echo.callStatic<std::string>("echo", "文字"), "文字");
    EXPECT_EQ(echo.callStatic<JavaStringArray>("echo", JavaStringArray{"a", "b"}),
              (JavaStringArray{"a", "b"}));
    EXPECT_EQ(echo.callStatic<std::string>("join", "x", JavaStringArray{"y", "z"}), "x,y,z");

    auto proxy = std::make_shared<TickListener>();
    // Compares pointers: the same proxy must come back, not an equal copy.
    EXPECT_EQ(echo.callStatic<JavaProxyPtr>("echo", proxy), proxy);
    JavaInstance counter = JavaClass(context, kCounter).construct(1);
    EXPECT_EQ(echo.callStatic<JavaInstance>("echo", counter).object(), counter.object());

    // The boxed type follows the C++ type, so 1, 1.0f and 1.0 become int, float and double. Values
    // boxed beforehand must pass through callStatic without being boxed a second time, or
    // "describe" would name another type.
    const std::pair<JavaValue, const char*> names[] = {{box(nullptr), "null"},
                                                       {box(true), "boolean"},
                                                       {box(1), "int"},
                                                       {box(1.0f), "float"},
                                                       {box(1.0), "double"},
                                                       {box("s"), "String"},
                                                       {box(JavaStringArray{}), "String[]"},
                                                       {box(counter), "Object"},
                                                       {box(proxy), "Proxy"}};
    for (const auto& [value, name] : names)
        EXPECT_EQ(echo.callStatic<std::string>("describe", value), name);
}

// The calls are interleaved: a goes 10 to 15, b goes 0 to 1, then a goes 15 to 16. Shared state
// would show in the last two results.
TEST_F(JavaBridgeTest, InstancesKeepTheirOwnState) {
    JavaClass counterClass(context, kCounter);
    JavaInstance a = counterClass.construct(10);
    JavaInstance b = counterClass.construct(0);
    EXPECT_EQ(a.call<std::int32_t>("add", 5), 15);
    EXPECT_EQ(b.call<std::int32_t>("add", 1), 1);
    EXPECT_EQ(a.call<std::int32_t>("add", 1), 16);
}

TEST_F(JavaBridgeTest, FaultsAreCatchableJavaExceptionsOfTheirKind) {
    using Kind = JavaException::Kind;
    JavaClass echo(context, kEcho);
    EXPECT_EQ(errorOf([&] { JavaClass(context, "org.example.Missing"); }), Kind::ClassNotFound);
    EXPECT_EQ(errorOf([&] { echo.callStatic("missing"); }), Kind::NoSuchMethod);
    EXPECT_EQ(errorOf([&] { echo.callStatic("echo", 1, 2); }), Kind::NoSuchMethod)
        << "arity is part of the method";
    EXPECT_EQ(errorOf([&] { echo.construct(); }), Kind::NoSuchMethod) << "no constructor";
    // The literal 1 is boxed as int, while "join" asks for a String at position 0.
    EXPECT_EQ(errorOf([&] { echo.callStatic("join", 1, JavaStringArray{}); }), Kind::BadArgument);
    // The call itself succeeds and returns an int; the failure comes from unboxing that result as
    // bool, hence BadResult and not BadArgument.
    EXPECT_EQ(errorOf([&] { echo.callStatic<bool>("echo", 1); }), Kind::BadResult);
    EXPECT_EQ(errorOf([&] { echo.callStatic("fail"); }), Kind::HostError);
    // A default-constructed JavaInstance refers to no host object, and calling it must still end
    // in a catchable exception.
    EXPECT_EQ(errorOf([&] { JavaInstance().call("add", 1); }), Kind::HostError);

    Context bare;  // a run without a bridge has no host classes at all
    EXPECT_EQ(errorOf([&] { JavaClass(bare, kEcho); }), Kind::ClassNotFound);
    // The kind alone does not say what went wrong, so the text is pinned too: class, method,
    // zero-based position, the type given and the type wanted.
    try {
        echo.callStatic("join", 1, JavaStringArray{});
    } catch (const JavaException& error) {
        EXPECT_STREQ(error.what(), "org.example.Echo.join: argument 0 is int, not String");
    }
}

TEST_F(JavaBridgeTest, HostCallsProxiesOnItsOwnThreadInOrder) {
    auto listener = std::make_shared<TickListener>();
    JavaClass host(context, kNotifier);
    host.callStatic("setListener", listener);
    host.callStatic("tick", "OnTick", 50);
    notifier->waitIdle();
    const auto ticks = listener->ticks.takeAll();
    ASSERT_EQ(ticks.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(ticks[i].first, i);
        EXPECT_NE(ticks[i].second, std::this_thread::get_id());
    }
}

TEST_F(JavaBridgeTest, AMethodTheProxyLacksIsAnErrorOnTheHostSide) {
    auto listener = std::make_shared<TickListener>();
    JavaClass host(context, kNotifier);
    host.callStatic("setListener", listener);
    // This call does not throw, since the task fails later on the notifier thread. The message
    // read below starts with that thread's name.
    host.callStatic("tick", "OnTock", 1);
    notifier->waitIdle();
    const auto errors = notifier->errors.takeAll();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "notifier: proxy of org.example.Notifier$Listener does not implement OnTock");
    EXPECT_TRUE(listener->ticks.empty());
}

}  // namespace
}  // namespace engine
