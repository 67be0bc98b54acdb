<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>AuthCodeStepBody</name>
    <message>
        <location filename="../account/auth/AuthCodeStepBody.qml" line="37"/>
        <source>Enter your code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthCodeStepBody.qml" line="78"/>
        <source>••••••</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthEmailStepBody</name>
    <message>
        <location filename="../account/auth/AuthEmailStepBody.qml" line="18"/>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthEmailStepBody.qml" line="19"/>
        <source>Enter your email and password — or get a one-time code instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthEmailStepBody.qml" line="27"/>
        <source>you@example.com</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthEmailStepBody.qml" line="40"/>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthIntroStep</name>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="28"/>
        <source>Private. Fast. Yours.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="29"/>
        <source>A fast, secure tunnel between you and the internet. We never log what you do — your activity stays yours.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="33"/>
        <source>Threat Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="34"/>
        <source>Blocks ads, trackers, malware and scam sites the moment you connect — across every app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="38"/>
        <source>Dark Web Monitor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="39"/>
        <source>Find out the second one of your passwords shows up in a real-world data breach.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="71"/>
        <source>Have an account? </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="82"/>
        <source>Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="96"/>
        <source>We never log your browsing, traffic, or DNS queries.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="109"/>
        <source>Privacy Policy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthScreen</name>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="16"/>
        <source>Enter a valid email address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="17"/>
        <source>Enter your password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="18"/>
        <source>Enter your password to sign in (or tap &quot;Email me a 6-digit code instead&quot;).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="20"/>
        <source>Wrong email or password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="22"/>
        <source>Wrong email or password. Check your details and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="23"/>
        <source>No Pelmora account uses that email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="25"/>
        <source>Could not send the code. Check the email and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="27"/>
        <source>Enter the 6-digit code from your email.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="29"/>
        <source>That code didn&apos;t work. Check it, or resend a new one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="87"/>
        <source>We sent a 6-digit code to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="92"/>
        <source>Resend code in %1s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="93"/>
        <source>Resend code</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthSignInForm</name>
    <message>
        <location filename="../account/auth/AuthSignInForm.qml" line="46"/>
        <source>One moment…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthSignInForm.qml" line="69"/>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthSignInForm.qml" line="79"/>
        <source>Email me a 6-digit code instead</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthSignInForm.qml" line="88"/>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthSignInForm.qml" line="103"/>
        <source>Verify &amp; continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthSignInForm.qml" line="122"/>
        <source>Use a different email</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackButton</name>
    <message>
        <location filename="../ui/BackButton.qml" line="7"/>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Connect</name>
    <message>
        <location filename="../vpn/connect_flow.cpp" line="16"/>
        <source>Could not connect right now. Please try again in a moment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connect_flow.cpp" line="19"/>
        <source>Your sign-in has expired. Sign in again to reconnect.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connect_flow.cpp" line="25"/>
        <source>That country isn&apos;t available right now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connect_flow.cpp" line="32"/>
        <source>Could not disconnect: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HomeNavigation</name>
    <message>
        <location filename="../home/home_navigation.cpp" line="12"/>
        <source>VPN</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Route</name>
    <message>
        <location filename="../navigation/route_table.cpp" line="20"/>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../navigation/route_table.cpp" line="22"/>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../navigation/route_table.cpp" line="25"/>
        <source>Locations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../navigation/route_table.cpp" line="27"/>
        <source>Manage account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../navigation/route_table.cpp" line="29"/>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../navigation/route_table.cpp" line="31"/>
        <source>Security Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../navigation/route_table.cpp" line="33"/>
        <source>Threat Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../navigation/route_table.cpp" line="35"/>
        <source>Dark Web Monitor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../navigation/route_table.cpp" line="37"/>
        <source>Antivirus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../navigation/route_table.cpp" line="39"/>
        <source>Apps</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SoonBadge</name>
    <message>
        <location filename="../ui/SoonBadge.qml" line="6"/>
        <source>Soon</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <location filename="../ui/Spinner.qml" line="16"/>
        <source>Busy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ThreatProtection</name>
    <message>
        <location filename="../threat/threat_protection_setting.cpp" line="44"/>
        <source>Could not save: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
