<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>AddEmailSheet</name>
    <message>
        <location filename="../account/AddEmailSheet.qml" line="89"/>
        <source>Monitor an email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/AddEmailSheet.qml" line="101"/>
        <source>We&apos;ll watch the dark web and alert you if this email turns up in a known data breach.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/AddEmailSheet.qml" line="115"/>
        <source>you@example.com</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/AddEmailSheet.qml" line="116"/>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/AddEmailSheet.qml" line="133"/>
        <source>Start monitoring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/AddEmailSheet.qml" line="144"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/add_email_sheet_state.cpp" line="7"/>
        <source>Enter a valid email address.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthCodeStepBody</name>
    <message>
        <location filename="../account/auth/AuthCodeStepBody.qml" line="39"/>
        <source>Enter your code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthCodeStepBody.qml" line="65"/>
        <source>Sign-in code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthCodeStepBody.qml" line="66"/>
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
        <location filename="../account/auth/AuthEmailStepBody.qml" line="28"/>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthEmailStepBody.qml" line="41"/>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthIntroStep</name>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="26"/>
        <source>Introduction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="32"/>
        <source>Private. Fast. Yours.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="33"/>
        <source>A fast, secure tunnel between you and the internet. We never log what you do — your activity stays yours.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="38"/>
        <source>Threat Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="39"/>
        <source>Blocks ads, trackers, malware and scam sites the moment you connect — across every app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="44"/>
        <source>Dark Web Monitor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="45"/>
        <source>Find out the second one of your passwords shows up in a real-world data breach.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="79"/>
        <source>Have an account? </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="90"/>
        <source>Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="104"/>
        <source>We never log your browsing, traffic, or DNS queries.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="117"/>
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
        <location filename="../vpn/connect_flow.cpp" line="21"/>
        <source>Could not connect right now. Please try again in a moment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connect_flow.cpp" line="24"/>
        <source>Your sign-in has expired. Sign in again to reconnect.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connect_flow.cpp" line="30"/>
        <source>That country isn&apos;t available right now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connect_flow.cpp" line="37"/>
        <source>Could not disconnect: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionCheck</name>
    <message>
        <location filename="../vpn/connection_check.cpp" line="504"/>
        <source>Tunnel: not connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="506"/>
        <source>Tunnel: %1, up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="507"/>
        <source>Tunnel: %1, down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="526"/>
        <source>DNS: outside the VPN, to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="530"/>
        <source>DNS: outside the VPN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="533"/>
        <source>DNS: through the VPN, others blocked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="534"/>
        <source>DNS: through the VPN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="536"/>
        <source>DNS: blocked outside the VPN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="538"/>
        <source>DNS: a resolver on this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="540"/>
        <source>DNS: no server set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="544"/>
        <source>IPv6: through the VPN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="547"/>
        <source>IPv6: blocked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="550"/>
        <source>IPv6: off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="553"/>
        <source>IPv6: outside the VPN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="557"/>
        <source>IPv6: unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="561"/>
        <source>Kill switch: unknown (the firewall needs administrator rights to read)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="564"/>
        <source>Kill switch: on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="567"/>
        <source>Kill switch: in place but not blocking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="569"/>
        <source>Kill switch: off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="572"/>
        <source>No leak found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="573"/>
        <source>Leaks: not known without administrator rights</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="577"/>
        <source>Leak: IPv6 leaves through %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="582"/>
        <source>Leak: traffic to %1 is routed through %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="587"/>
        <source>Leak: DNS to %1 leaves through %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionCheckSection</name>
    <message>
        <location filename="../settings/ConnectionCheckSection.qml" line="9"/>
        <location filename="../settings/ConnectionCheckSection.qml" line="17"/>
        <source>Connection check</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionCheckState</name>
    <message>
        <location filename="../settings/connection_check_state.cpp" line="59"/>
        <source>Checking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/connection_check_state.cpp" line="60"/>
        <source>See whether DNS and IPv6 stay inside the VPN.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/connection_check_state.cpp" line="61"/>
        <source>The system&apos;s network state could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/connection_check_state.cpp" line="62"/>
        <source>A leak was found beside the VPN.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/connection_check_state.cpp" line="62"/>
        <source>No leak found.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Countries</name>
    <message>
        <location filename="../vpn/countries.h" line="23"/>
        <source>Available now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/countries.h" line="24"/>
        <source>Coming soon</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CredentialsDialog</name>
    <message>
        <location filename="../account/CredentialsDialog.qml" line="13"/>
        <source>Set a password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/CredentialsDialog.qml" line="59"/>
        <source>you@example.com</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/CredentialsDialog.qml" line="69"/>
        <source>Password (8+ characters)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/CredentialsDialog.qml" line="97"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/CredentialsDialog.qml" line="104"/>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/credentials_dialog_state.cpp" line="13"/>
        <source>Add an email and a password so you can sign in on your other devices.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/credentials_dialog_state.cpp" line="15"/>
        <source>Set a password for %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/credentials_dialog_state.cpp" line="16"/>
        <source>Enter a valid email address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/credentials_dialog_state.cpp" line="17"/>
        <source>Use a password of at least 8 characters.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopSettings</name>
    <message>
        <location filename="../desktop/desktop_settings.cpp" line="37"/>
        <location filename="../scan/download_check_setting.cpp" line="29"/>
        <source>Could not save: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopSettingsSection</name>
    <message>
        <location filename="../desktop/DesktopSettingsSection.qml" line="6"/>
        <source>Desktop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/DesktopSettingsSection.qml" line="11"/>
        <source>Keep running in the status area when the window is closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/DesktopSettingsSection.qml" line="12"/>
        <source>The status icon shows the window again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/DesktopSettingsSection.qml" line="32"/>
        <source>Notifications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/DesktopSettingsSection.qml" line="33"/>
        <source>Tell me when the VPN connects, drops or is back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/DesktopSettingsSection.qml" line="53"/>
        <source>Start Pelmora VPN when you log in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/DesktopSettingsSection.qml" line="54"/>
        <source>It starts in the status area when it is kept running there.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopTexts</name>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="16"/>
        <source>You&apos;re protected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="17"/>
        <source>Pelmora VPN is connected to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="18"/>
        <source>VPN connection lost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="19"/>
        <source>The connection to %1 dropped. Your traffic is not protected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="20"/>
        <source>The connection to %1 dropped. The kill switch blocks your traffic until the VPN is back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="23"/>
        <source>You&apos;re protected again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="24"/>
        <source>Pelmora VPN is connected to %1 again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="25"/>
        <source>Pelmora VPN is still running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="26"/>
        <source>You are still protected. Open Pelmora or disconnect from its icon in the status area.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="56"/>
        <source>Reconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="60"/>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="64"/>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="68"/>
        <source>Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="72"/>
        <source>Show Pelmora VPN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="76"/>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="80"/>
        <source>Quit while connected?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="84"/>
        <source>The VPN stays on when Pelmora VPN quits, but then nothing shows it or turns it off until you open Pelmora VPN again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="89"/>
        <source>Disconnect and quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="93"/>
        <source>Quit and stay connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="97"/>
        <source>%1  %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceScanScreen</name>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="24"/>
        <source>Device scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="52"/>
        <source>Scan this device for malware. Every file is checked on your device — nothing is uploaded, only a digital fingerprint is looked up against the latest threat lists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="155"/>
        <source>Turn on a deeper scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="166"/>
        <source>Give Pelmora Full Disk Access and it will also scan your Desktop, Documents and Safari data — protected folders where a downloaded file can hide. You can still run the basic scan without it. macOS may ask you to reopen Pelmora after you turn it on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="180"/>
        <source>Open System Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="275"/>
        <source>Scan a specific folder instead</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="399"/>
        <source>For a deeper check of your Desktop, Documents and Safari data, give Pelmora Full Disk Access.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="412"/>
        <source>Grant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="284"/>
        <source>Quarantined files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceScanScreenState</name>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="129"/>
        <source>this folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="192"/>
        <source>Finding files…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="51"/>
        <source>1 file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="52"/>
        <source>%1 files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="188"/>
        <source>Scanning %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="193"/>
        <source>%1 of %2 files checked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="202"/>
        <source>Scan again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="202"/>
        <source>Scan now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="212"/>
        <source>Couldn&apos;t finish the scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="214"/>
        <source>No malware found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="216"/>
        <source>1 threat found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="216"/>
        <source>%1 threats found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="220"/>
        <source>Please try again in a moment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="225"/>
        <source>Checked %1 (%2 skipped). Nothing matched known malware — that&apos;s reassuring, though no scan is a 100% guarantee.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="228"/>
        <source>Checked %1. Nothing matched known malware — that&apos;s reassuring, though no scan is a 100% guarantee.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="232"/>
        <source>We checked %1 files and matched the following against known malware. Delete or quarantine them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="275"/>
        <source>Some folders could not be read (no permission):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="276"/>
        <source>Some folders could not be read (no permission): %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="282"/>
        <source>Some files could not be read, so they were not checked:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="283"/>
        <source>Some files could not be read, so they were not checked: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceScanService</name>
    <message>
        <location filename="../scan/device_scan_service.cpp" line="147"/>
        <source>Stopped after 6000 files — scan a specific folder to check the rest.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_service.cpp" line="152"/>
        <source>Stopped after 6000 files — scan a smaller folder to check the rest.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceScanWording</name>
    <message>
        <location filename="../scan/device_scan_wording.cpp" line="16"/>
        <source>your Mac</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_wording.cpp" line="17"/>
        <source>Scan your Mac for malware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_wording.cpp" line="18"/>
        <source>Checks the places malware hides — startup items, your apps and Downloads — against the latest threat lists. Everything is checked on your Mac; nothing is uploaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_wording.cpp" line="25"/>
        <source>this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_wording.cpp" line="26"/>
        <source>Scan this computer for malware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/device_scan_wording.cpp" line="27"/>
        <source>Checks the places malware hides — autostart entries, services, your programs, Downloads, Desktop and Documents — against the latest threat lists. Everything is checked on this computer; nothing is uploaded.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DiagnosticsReport</name>
    <message>
        <location filename="../settings/diagnostics_report.cpp" line="53"/>
        <source>Diagnostics copied. Paste them into your message to support.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DownloadWatch</name>
    <message>
        <location filename="../scan/download_watch.cpp" line="68"/>
        <source>Malware in your downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/download_watch.cpp" line="72"/>
        <source>Quarantine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/download_watch.cpp" line="76"/>
        <source>Show in folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExcludedApps</name>
    <message numerus="yes">
        <location filename="../desktop/excluded_apps.cpp" line="87"/>
        <source>%n program(s) running outside the VPN. They stay outside until they end, also when you remove their app here.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <location filename="../desktop/excluded_apps.cpp" line="93"/>
        <source>Apps you choose connect directly, not through the VPN, while a VPN that carries all traffic is on. Start them here or from their “(outside VPN)” entry in your app menu. Their own DNS queries go around the VPN too; where the system answers them with a local resolver (systemd-resolved), those queries stay inside the VPN.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/excluded_apps.cpp" line="101"/>
        <source>%1 (outside VPN)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/excluded_apps.cpp" line="155"/>
        <source>Could not save: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/excluded_apps.cpp" line="190"/>
        <source>Could not start %1: pelmora-cli is not installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/excluded_apps.cpp" line="206"/>
        <source>Could not start %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExcludedAppsSection</name>
    <message>
        <location filename="../desktop/ExcludedAppsSection.qml" line="11"/>
        <source>Apps outside the VPN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/ExcludedAppsSection.qml" line="18"/>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/ExcludedAppsSection.qml" line="18"/>
        <source>Choose apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/ExcludedAppsSection.qml" line="36"/>
        <source>No app chosen yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/ExcludedAppsSection.qml" line="37"/>
        <source>Every app connects through the VPN.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../desktop/ExcludedAppsSection.qml" line="56"/>
        <source>Open outside the VPN</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FeatureCards</name>
    <message>
        <location filename="../home/FeatureCards.qml" line="33"/>
        <location filename="../home/FeatureCards.qml" line="56"/>
        <source>Threat Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="83"/>
        <source>Blocks ads, trackers, malware and scam websites the moment you connect. Across every browser and every app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="112"/>
        <location filename="../home/FeatureCards.qml" line="132"/>
        <source>Threat blocking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="120"/>
        <source>On for every site you visit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="170"/>
        <source>Dark Web Monitor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="182"/>
        <source>Type any password to find out if it&apos;s been leaked in a real-world data breach. Your password stays on this device — we never see it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="193"/>
        <source>Password leak check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="194"/>
        <source>Check any password against billions of leaks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="195"/>
        <source>Available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="202"/>
        <source>Email leak alerts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="203"/>
        <source>We watch your inbox addresses 24/7 for new leaks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="204"/>
        <source>Soon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="213"/>
        <source>Open Dark Web Monitor</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HomeLook</name>
    <message>
        <location filename="../home/home_look.cpp" line="10"/>
        <source>Connecting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="45"/>
        <location filename="../home/home_look.cpp" line="98"/>
        <source>Protected · %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="47"/>
        <source>Unprotected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="69"/>
        <source>You&apos;re protected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="71"/>
        <source>Connect to VPN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="76"/>
        <source>Protected · %1 · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="77"/>
        <source>Connecting to %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="78"/>
        <source>We&apos;ll find the best server for you</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="88"/>
        <source>Working…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="93"/>
        <source>Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="94"/>
        <source>Secure my connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="99"/>
        <source>Not secured</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="114"/>
        <source>Quick connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="114"/>
        <source>Recents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="129"/>
        <source>Fastest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="145"/>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="145"/>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="160"/>
        <source>Available</source>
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
    <name>KillSwitch</name>
    <message>
        <location filename="../vpn/kill_switch_setting.cpp" line="73"/>
        <source>The kill switch needs a tunnel that carries all your traffic.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/kill_switch_setting.cpp" line="80"/>
        <source>No tunnel is up to guard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/kill_switch_setting.cpp" line="81"/>
        <source>No blocking table is in place for this tunnel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/kill_switch_setting.cpp" line="92"/>
        <source>Blocked — reconnecting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/kill_switch_setting.cpp" line="94"/>
        <source>Blocked — not connected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KillSwitchBlockBanner</name>
    <message>
        <location filename="../account/auth/KillSwitchBlockBanner.qml" line="66"/>
        <source>Kill switch settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KillSwitchProductRow</name>
    <message>
        <location filename="../settings/KillSwitchProductRow.qml" line="9"/>
        <source>Kill switch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/KillSwitchProductRow.qml" line="10"/>
        <source>Block traffic if the tunnel ever drops.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocationsScreen</name>
    <message>
        <location filename="../vpn/LocationsScreen.qml" line="109"/>
        <source>Search all locations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/LocationsScreen.qml" line="129"/>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../vpn/locations_screen_state.cpp" line="56"/>
        <source>No location matches “%1”.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainPane</name>
    <message>
        <location filename="../home/MainPane.qml" line="38"/>
        <source>Notifications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/MainPane.qml" line="47"/>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MobileHome</name>
    <message>
        <location filename="../home/MobileHome.qml" line="25"/>
        <source>Search all locations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/MobileHome.qml" line="105"/>
        <source>All locations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/MobileHome.qml" line="200"/>
        <source>Your protection</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MobileShell</name>
    <message>
        <location filename="../home/MobileShell.qml" line="61"/>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/MobileShell.qml" line="62"/>
        <source>Threat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/MobileShell.qml" line="63"/>
        <source>Dark Web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/MobileShell.qml" line="64"/>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MonitoredEmails</name>
    <message>
        <location filename="../account/security/MonitoredEmails.qml" line="55"/>
        <source>Couldn&apos;t load your monitoring.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/security/MonitoredEmails.qml" line="69"/>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PasswordChecker</name>
    <message>
        <location filename="../account/password_checker_state.cpp" line="19"/>
        <source>Checking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="20"/>
        <source>Couldn&apos;t check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="21"/>
        <source>Check any password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="22"/>
        <source>Found in %1 breaches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="23"/>
        <source>Not found in any breach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="25"/>
        <source>We hash it on your device. Plaintext never leaves.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="27"/>
        <source>Stop using this password. Change it everywhere it appears.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="29"/>
        <source>Looks unique. Keep it strong and one-site-only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="31"/>
        <source>%1k</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="32"/>
        <source>%1M</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="33"/>
        <source>Show password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="34"/>
        <source>Hide password</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PasswordCheckerTile</name>
    <message>
        <location filename="../account/security/PasswordCheckerTile.qml" line="26"/>
        <source>Type a password to check</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PelmoraCli</name>
    <message>
        <location filename="../../cli/cli_backend.cpp" line="25"/>
        <source>Not signed in. Run: pelmora-cli login EMAIL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/cli_context.cpp" line="135"/>
        <source>Cannot create the folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/breaches.cpp" line="17"/>
        <location filename="../../cli/commands/logout.cpp" line="22"/>
        <location filename="../../cli/commands/update_check.cpp" line="10"/>
        <location filename="../../cli/commands/vpn_disconnect.cpp" line="12"/>
        <location filename="../../cli/commands/vpn_status.cpp" line="14"/>
        <location filename="../../cli/commands/whoami.cpp" line="11"/>
        <source>%1 takes no arguments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/breaches.cpp" line="46"/>
        <source>%1 breach(es) found; monitoring is %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/breaches.cpp" line="48"/>
        <location filename="../../cli/commands/threat.cpp" line="25"/>
        <source>on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/breaches.cpp" line="48"/>
        <location filename="../../cli/commands/threat.cpp" line="25"/>
        <source>off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/filter_command.cpp" line="33"/>
        <source>%1 needs a number up to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/filter_command.cpp" line="61"/>
        <source>filter build needs --hash-count K (1-255), --bits M (1 or more), --built-at N and -o OUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/filter_command.cpp" line="84"/>
        <source>wrote %1: %2 digests, k = %3, m = %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/filter_command.cpp" line="96"/>
        <source>filter query takes a file and one or more digests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/filter_command.cpp" line="117"/>
        <source>filter build … or filter query …</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/killswitch.cpp" line="22"/>
        <source>killswitch takes &quot;on&quot;, &quot;off&quot;, &quot;status&quot; or &quot;persistent on|off&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/killswitch.cpp" line="44"/>
        <source>The kill switch is off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/killswitch.cpp" line="46"/>
        <source>The kill switch is on, blocking traffic outside the tunnel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/killswitch.cpp" line="48"/>
        <source>The kill switch is on but guards nothing. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/killswitch.cpp" line="50"/>
        <source>It keeps blocking while the app is not running and after a restart.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/login.cpp" line="12"/>
        <source>login needs one e-mail address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/login.cpp" line="21"/>
        <source>A sign-in code was sent to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/login.cpp" line="22"/>
        <source>Code: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/login.cpp" line="25"/>
        <source>The code has 6 digits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/login.cpp" line="28"/>
        <location filename="../../cli/commands/password_check.cpp" line="15"/>
        <source>Password: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/login.cpp" line="31"/>
        <location filename="../../cli/commands/password_check.cpp" line="18"/>
        <source>No password was given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/login.cpp" line="36"/>
        <source>Signed in as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/logout.cpp" line="33"/>
        <source>The tunnel did not confirm its stop: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/logout.cpp" line="36"/>
        <source>Signed out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/monitor.cpp" line="10"/>
        <source>monitor needs one e-mail address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/monitor.cpp" line="18"/>
        <source>Now monitoring %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/password_check.cpp" line="13"/>
        <source>password-check reads the password from standard input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/password_check.cpp" line="23"/>
        <source>Found in %1 breaches. Stop using this password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/password_check.cpp" line="24"/>
        <source>Not found in any breach.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_file.cpp" line="9"/>
        <source>file takes one path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_file.cpp" line="15"/>
        <source>Known malware: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_file.cpp" line="16"/>
        <source>Not known malware.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_folder.cpp" line="27"/>
        <source>not quarantined: %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_folder.cpp" line="39"/>
        <source>scan-folder takes one path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_folder.cpp" line="44"/>
        <location filename="../../cli/commands/scan_system.cpp" line="32"/>
        <source>Hashing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_link.cpp" line="19"/>
        <source>link takes one URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_link.cpp" line="22"/>
        <source>not a link: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_link.cpp" line="25"/>
        <source>verdict: %1%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_message.cpp" line="16"/>
        <source>message takes one text, or - for standard input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_message.cpp" line="30"/>
        <source>verdict: %1 (score %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_message.cpp" line="34"/>
        <source>link %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_setup.cpp" line="65"/>
        <source>%1 files checked, %2 skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_setup.cpp" line="67"/>
        <source>threat: %1 — %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_setup.cpp" line="72"/>
        <source>not scanned: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_setup.cpp" line="74"/>
        <source>unreadable, not scanned: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_setup.cpp" line="76"/>
        <source>unreadable file, not checked: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_setup.cpp" line="78"/>
        <source>No threats found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_setup.cpp" line="78"/>
        <source>Threats found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_system.cpp" line="17"/>
        <source>--profile is macos or linux</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_system.cpp" line="24"/>
        <source>--root &quot;%1&quot; is not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_system.cpp" line="26"/>
        <source>unknown argument &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/threat.cpp" line="13"/>
        <source>threat takes &quot;on&quot;, &quot;off&quot; or nothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/threat.cpp" line="24"/>
        <source>Threat Protection is %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/update_check.cpp" line="14"/>
        <source>An update is required: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/update_check.cpp" line="17"/>
        <source>An update is available: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/update_check.cpp" line="20"/>
        <source>No update.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/vpn_connect.cpp" line="27"/>
        <source>connect takes at most one location code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/vpn_connect.cpp" line="55"/>
        <source>Connecting to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/vpn_connect.cpp" line="71"/>
        <source>Connected to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/vpn_disconnect.cpp" line="28"/>
        <source>Disconnected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/vpn_locations.cpp" line="23"/>
        <source>locations takes at most one query</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/whoami.cpp" line="14"/>
        <source>no e-mail address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/main.cpp" line="48"/>
        <source>
See pelmora-cli(1) for what it does.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/main.cpp" line="71"/>
        <source> needs a value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/main.cpp" line="89"/>
        <source>unknown option </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/main.cpp" line="155"/>
        <source>no command given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/main.cpp" line="157"/>
        <source>unknown command &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/exclude.cpp" line="42"/>
        <source>No program runs outside the VPN.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/exclude.cpp" line="46"/>
        <source>exclude takes &quot;-- COMMAND [ARGS…]&quot; or &quot;--list&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/quarantine.cpp" line="24"/>
        <source>The quarantine is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/quarantine.cpp" line="30"/>
        <location filename="../../cli/commands/scan_folder.cpp" line="24"/>
        <source>quarantined: %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/quarantine.cpp" line="41"/>
        <source>Restore it under a free name with --as &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/quarantine.cpp" line="45"/>
        <source>restored: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/quarantine.cpp" line="50"/>
        <source>deleted for ever: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/quarantine.cpp" line="53"/>
        <source>quarantine takes list, add PATH, restore ID [--as PATH] or delete ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../cli/commands/check.cpp" line="12"/>
        <source>check takes no arguments</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProductsScreen</name>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="13"/>
        <source>Products</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="57"/>
        <source>Everything Pelmora includes, in one place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="68"/>
        <source>Your security suite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="72"/>
        <source>Threat Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="85"/>
        <source>Dark Web Monitor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="86"/>
        <source>Check a password against billions of leaks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="104"/>
        <source>Coming soon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="108"/>
        <source>Dedicated IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="109"/>
        <source>A static IP address that&apos;s yours alone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="120"/>
        <source>Auto-connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="121"/>
        <source>Connect automatically on untrusted Wi-Fi.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProductsScreenState</name>
    <message>
        <location filename="../settings/products_screen_state.cpp" line="29"/>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/products_screen_state.cpp" line="33"/>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/products_screen_state.cpp" line="37"/>
        <source>Off — tap to turn back on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/products_screen_state.cpp" line="38"/>
        <source>Protecting you</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/products_screen_state.cpp" line="39"/>
        <source>Idle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/products_screen_state.cpp" line="39"/>
        <source>Connect VPN to start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/products_screen_state.cpp" line="96"/>
        <source>Coming soon — we&apos;ll email you when it lands.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileScreen</name>
    <message>
        <location filename="../account/ProfileScreen.qml" line="73"/>
        <source>Signed in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/ProfileScreen.qml" line="80"/>
        <source>Delete your account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/ProfileScreen.qml" line="106"/>
        <source>Set a password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/ProfileScreen.qml" line="107"/>
        <source>So you can sign in with email + password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/ProfileScreen.qml" line="132"/>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/ProfileScreen.qml" line="133"/>
        <source>Auto-connect, support, legal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/ProfileScreen.qml" line="144"/>
        <source>Help &amp; support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/ProfileScreen.qml" line="162"/>
        <location filename="../account/profile_screen_state.cpp" line="30"/>
        <source>Log out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="25"/>
        <source>—</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="26"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="27"/>
        <source>Log out?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="29"/>
        <source>You&apos;ll need to sign in again to use Pelmora VPN on this device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="31"/>
        <source>Delete your account?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="32"/>
        <source>This permanently deletes your Pelmora VPN account and all associated data, and signs you out on this device. This can&apos;t be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="36"/>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="37"/>
        <source>Could not delete your account. Check your connection and try again, or email %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="39"/>
        <source>Your account has been deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="41"/>
        <source>Password set — you can now sign in with email + password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="42"/>
        <source>That email is already linked to another account. Use a different one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="44"/>
        <source>Couldn&apos;t save that. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProtectionScore</name>
    <message>
        <location filename="../home/protection_score.cpp" line="36"/>
        <source>+%1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="41"/>
        <source>Turn on Dark Web Monitor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="42"/>
        <source>Turn on Threat Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="43"/>
        <source>Connect VPN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="55"/>
        <source>Exposed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="56"/>
        <source>Basic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="57"/>
        <source>Strong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="58"/>
        <source>Maximum protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="78"/>
        <source>You&apos;re fully protected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="79"/>
        <source>Turn on protection to secure your device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="82"/>
        <source>You&apos;re partly protected — connect the VPN to reach 99.99%.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="83"/>
        <source>Almost there — turn on the rest for full protection.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Quarantine</name>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="7"/>
        <source>This file has changed since the scan, so it was left where it is. Scan it again to check it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="13"/>
        <source>A file already exists at %1, so nothing was overwritten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="19"/>
        <source>The quarantine folder %1 is not a private folder of yours (a link, another owner, or open to others), so it was not used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="27"/>
        <source>The quarantine&apos;s list is a link, belongs to someone else or is open to others, so it was not used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="34"/>
        <source>The quarantine&apos;s list cannot be read, so the quarantine was left as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="39"/>
        <source>This entry&apos;s original place is not a full path, so the file was not put back there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="44"/>
        <source>Only a file named by its full path can be quarantined or restored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="49"/>
        <source>Only a regular file can be quarantined.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="53"/>
        <source>The file is no longer there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="57"/>
        <source>There is no such file in the quarantine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="61"/>
        <source>The folder to put the file back into no longer exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="66"/>
        <source>The file could not be moved (%1); it was left where it was.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuarantineScreen</name>
    <message>
        <location filename="../scan/QuarantineScreen.qml" line="23"/>
        <source>Quarantine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/QuarantineScreen.qml" line="176"/>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/QuarantineScreen.qml" line="186"/>
        <source>Delete for ever</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuarantineScreenState</name>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="74"/>
        <source>Nothing in quarantine. Files you quarantine after a scan are kept here, unable to run, until you restore or delete them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="80"/>
        <source>Quarantined files are kept in a private folder where they cannot run. Restore one only if you are sure it is safe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="93"/>
        <source>Quarantined %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="142"/>
        <source>Restore this file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="143"/>
        <source>%1 will be put back at %2. It was found to be malware: open it only if you are sure it is safe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="145"/>
        <location filename="../scan/quarantine_screen_state.cpp" line="166"/>
        <location filename="../scan/quarantine_screen_state.cpp" line="181"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="145"/>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="154"/>
        <source>Restored to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="164"/>
        <source>A file is already there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="165"/>
        <source>%1 Restore it as %2 instead?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="166"/>
        <source>Restore as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="179"/>
        <source>Delete for ever?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="180"/>
        <source>%1, found at %2, will be deleted. This cannot be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="181"/>
        <source>Delete for ever</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="189"/>
        <source>Deleted for ever.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuarantineSettingsSection</name>
    <message>
        <location filename="../scan/QuarantineSettingsSection.qml" line="6"/>
        <source>Malware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/QuarantineSettingsSection.qml" line="10"/>
        <source>Quarantine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/QuarantineSettingsSection.qml" line="11"/>
        <source>Files moved out of reach after a scan: restore or delete them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/QuarantineSettingsSection.qml" line="24"/>
        <source>Check new downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/QuarantineSettingsSection.qml" line="25"/>
        <source>Each file that lands in your download folder is checked, and you are told when it is malware.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Route</name>
    <message>
        <location filename="../route_entries.cpp" line="36"/>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="38"/>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="41"/>
        <source>Locations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="44"/>
        <source>Manage account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="47"/>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="50"/>
        <source>Security Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="55"/>
        <source>Threat Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="58"/>
        <source>Dark Web Monitor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="61"/>
        <source>Antivirus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="64"/>
        <source>Apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="67"/>
        <source>Quarantine</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScamRules</name>
    <message>
        <location filename="../scan/scam_rules.cpp" line="33"/>
        <source>Creates urgency or pressure to act fast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scam_rules.cpp" line="36"/>
        <source>Asks for money, gift cards, or crypto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scam_rules.cpp" line="39"/>
        <source>Tries to harvest passwords, codes, or personal details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scam_rules.cpp" line="41"/>
        <source>Impersonates a delivery service or government body</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scam_rules.cpp" line="49"/>
        <source>Contains a link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scam_rules.cpp" line="51"/>
        <source>Uses a shortened link that hides its real destination</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scam_rules.cpp" line="53"/>
        <source>Link uses a lookalike (punycode) domain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scam_rules.cpp" line="55"/>
        <source>Link points to a raw IP address, not a real site</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScanResultCard</name>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="20"/>
        <source>Looks like a scam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="21"/>
        <location filename="../scan/scan_result_card.cpp" line="25"/>
        <source>Be careful — here&apos;s what stood out:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="24"/>
        <source>Possibly a scam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="30"/>
        <source>No obvious red flags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="31"/>
        <source>We didn&apos;t spot common scam signals. Still trust your instincts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="39"/>
        <source>A link in this message is on a known threat list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="48"/>
        <source>Dangerous link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="50"/>
        <source>This link is on a known threat list (%1). Don&apos;t open it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="51"/>
        <source>This link is on a known threat list. Don&apos;t open it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="55"/>
        <source>Suspicious</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="56"/>
        <source>This site has hosted malware before. Treat it with caution.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="63"/>
        <source>No threats found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="64"/>
        <source>This link isn&apos;t on our threat lists. Stay alert — that&apos;s not a guarantee it&apos;s safe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="72"/>
        <source>Malware detected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="73"/>
        <source>This file matches known malware (%1). Delete it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="75"/>
        <source>This file matches known malware. Delete it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="78"/>
        <source>No known malware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="79"/>
        <source>This file isn&apos;t in the malware database. That&apos;s reassuring but not a 100% guarantee.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="93"/>
        <source>Couldn&apos;t check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="94"/>
        <source>Please try again in a moment.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScannerScreen</name>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="36"/>
        <source>Security Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scanner_wording.cpp" line="13"/>
        <source>Check a link, file, or message before you trust it. We look it up against live threat intelligence — your files never leave the phone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scanner_wording.cpp" line="21"/>
        <source>Check a link, file, or message before you trust it. We look it up against live threat intelligence — your files never leave this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scanner_wording.cpp" line="24"/>
        <source>Pick a file — we hash it on this computer and check the hash against known malware. The file itself never leaves this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="75"/>
        <source>Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="83"/>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="91"/>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="110"/>
        <source>Paste a link to check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="121"/>
        <source>Check link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/scanner_wording.cpp" line="16"/>
        <source>Pick a file — we hash it on your device and check the hash against known malware. The file itself never leaves your phone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="153"/>
        <source>Choose a file to check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="173"/>
        <source>Paste a suspicious text or email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="180"/>
        <source>The message stays on your device. Only links inside it are checked online.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="192"/>
        <source>Check message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SecurityScreen</name>
    <message>
        <location filename="../account/SecurityScreen.qml" line="49"/>
        <source>Check a password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/SecurityScreen.qml" line="59"/>
        <source>Monitor your email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/SecurityScreen.qml" line="72"/>
        <source>Breaches found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="22"/>
        <source>%1 breach found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="23"/>
        <source>%1 breaches found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="25"/>
        <source>Review the breaches below and change those passwords.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="26"/>
        <source>You&apos;re being watched over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="27"/>
        <source>We&apos;re keeping an eye on your details. We&apos;ll alert you if they show up in a breach.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="29"/>
        <source>Stay ahead of leaks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="30"/>
        <source>Check a password or add an email to start monitoring the dark web for your details.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="32"/>
        <source>Found in a breach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="33"/>
        <source>No breaches found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="34"/>
        <source>Watching</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="35"/>
        <source>Add an email to monitor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="36"/>
        <source>Add another email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="37"/>
        <source>Now monitoring %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="38"/>
        <source>Couldn&apos;t add that email. Try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServerList</name>
    <message>
        <location filename="../home/ServerList.qml" line="42"/>
        <source>Countries, cities, or servers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/ServerList.qml" line="71"/>
        <source>Available now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/ServerList.qml" line="156"/>
        <source>Coming soon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../home/ServerList.qml" line="197"/>
        <source>Soon</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="30"/>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="41"/>
        <source>VPN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="45"/>
        <location filename="../settings/SettingsScreen.qml" line="56"/>
        <source>Auto-connect on launch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="46"/>
        <source>Secure your connection automatically every time you open Pelmora.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="71"/>
        <location filename="../settings/SettingsScreen.qml" line="83"/>
        <source>Kill switch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="72"/>
        <source>Block internet traffic if the VPN drops unexpectedly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="100"/>
        <source>Block when the app is not running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="101"/>
        <source>Keeps the kill switch&apos;s block after you quit Pelmora VPN or restart the computer, until you turn it off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="125"/>
        <source>Spread the word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="129"/>
        <source>Tell a friend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="130"/>
        <source>Share Pelmora VPN with the people you care about.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="142"/>
        <source>Rate Pelmora VPN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="153"/>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="157"/>
        <source>Contact support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="170"/>
        <source>Privacy Policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="171"/>
        <source>How we handle your data.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="181"/>
        <source>Terms of Service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="182"/>
        <source>The rules of using Pelmora VPN.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="203"/>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="207"/>
        <source>Check for updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="234"/>
        <source>Pelmora VPN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="192"/>
        <source>Copy diagnostics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="193"/>
        <source>Version, desktop, tunnel and this run&apos;s log, without secrets.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsScreenState</name>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="96"/>
        <source>Checking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="96"/>
        <source>Make sure you have the latest version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="100"/>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="100"/>
        <source>Made with care by Brantlow.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="108"/>
        <source>Pelmora VPN is published by Brantlow. All rights reserved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="137"/>
        <source>Enjoying Pelmora? Leave a review on the App Store.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="138"/>
        <source>Enjoying Pelmora? Leave a review on %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="142"/>
        <source>Check out Pelmora VPN — a private, fast VPN that blocks ads, trackers and scam sites. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="147"/>
        <source>Pelmora VPN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="151"/>
        <source>You&apos;re on the latest version of Pelmora.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="156"/>
        <source>Update available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="156"/>
        <source>Update available (v%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="161"/>
        <source>A newer version of Pelmora is available. Download it for the latest fixes and protection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="162"/>
        <source>Later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="162"/>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SideRail</name>
    <message>
        <location filename="../home/SideRail.qml" line="136"/>
        <source>Settings</source>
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
        <location filename="../ui/Spinner.qml" line="17"/>
        <source>Busy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ThreatActionsState</name>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="52"/>
        <source>%1 — %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="80"/>
        <source>Quarantined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="81"/>
        <source>Deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="86"/>
        <source>and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="150"/>
        <source>Quarantine this file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="151"/>
        <source>%1 will be moved into the quarantine, where it cannot run. You can restore it from there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="153"/>
        <location filename="../scan/threat_actions_state.cpp" line="177"/>
        <location filename="../scan/threat_actions_state.cpp" line="208"/>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="153"/>
        <source>Quarantine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="164"/>
        <location filename="../scan/threat_actions_state.cpp" line="228"/>
        <source>Moved into the quarantine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="175"/>
        <source>Delete this file for ever?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="176"/>
        <source>%1 will be deleted. This cannot be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="177"/>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="187"/>
        <source>Deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="201"/>
        <source>Quarantine every file found?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="203"/>
        <source>The file found will be moved into the quarantine, where it cannot run. You can restore it from there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="205"/>
        <source>The %1 files found will be moved into the quarantine, where they cannot run. You can restore them from there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="208"/>
        <source>Quarantine all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="229"/>
        <source>%1 files moved into the quarantine.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ThreatList</name>
    <message>
        <location filename="../scan/ThreatList.qml" line="100"/>
        <source>Show in folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/ThreatList.qml" line="110"/>
        <source>Quarantine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/ThreatList.qml" line="121"/>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/ThreatList.qml" line="162"/>
        <source>Quarantine all</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ThreatProtection</name>
    <message>
        <location filename="../threat/threat_status.cpp" line="10"/>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/threat_status.cpp" line="12"/>
        <source>Protecting you</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/threat_status.cpp" line="14"/>
        <source>Connect VPN to start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/threat_status.cpp" line="19"/>
        <source>Turn on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/threat_status.cpp" line="20"/>
        <source>Turn off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/threat_protection_setting.cpp" line="51"/>
        <source>Could not save: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ThreatProtectionScreen</name>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="35"/>
        <location filename="../threat/ThreatProtectionScreen.qml" line="155"/>
        <source>Threat Protection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="167"/>
        <source>Blocks dangerous and scam websites, hidden trackers, and the intrusive ads they push — across every app, the moment you connect.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="189"/>
        <source>What we block</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="197"/>
        <source>Ads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="198"/>
        <source>The annoying banners, pop-ups and video ads on every site you visit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="203"/>
        <source>Trackers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="204"/>
        <source>The invisible code that follows you from site to site to build an ad profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="209"/>
        <source>Malware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="210"/>
        <source>Sites that try to install viruses, ransomware or spyware on your device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="215"/>
        <source>Scam websites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="216"/>
        <source>Pages pretending to be your bank, the post office, Apple, the ATO — designed to steal your details.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="222"/>
        <source>Security tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="237"/>
        <source>Check a link, file or message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="238"/>
        <source>Scan something suspicious before you trust it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="256"/>
        <source>Scan this device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="257"/>
        <source>Check your downloads, a folder or your apps for malware</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ThreatReasons</name>
    <message>
        <location filename="../scan/threat_reasons.cpp" line="8"/>
        <source>Known malware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_reasons.cpp" line="12"/>
        <source>Known-bad location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scan/threat_reasons.cpp" line="16"/>
        <source>Known-bad app</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <location filename="../settings/UpdateBanner.qml" line="67"/>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/UpdateBanner.qml" line="95"/>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateGate</name>
    <message>
        <location filename="../settings/UpdateGate.qml" line="36"/>
        <source>Update required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/UpdateGate.qml" line="62"/>
        <source>Download update</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdatePrompts</name>
    <message>
        <location filename="../settings/update_prompts.cpp" line="37"/>
        <source>A new version of Pelmora is available (v%1). Update for the latest fixes and protection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/update_prompts.cpp" line="41"/>
        <source>A new version of Pelmora is available. Update for the latest fixes and protection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../settings/update_prompts.cpp" line="48"/>
        <source>A newer version of Pelmora is needed to keep your connection secure. Download the update to continue.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
