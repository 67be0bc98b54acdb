<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>AddEmailSheet</name>
    <message>
        <location filename="../account/AddEmailSheet.qml" line="89"/>
        <source>Monitor an email</source>
        <translation>E-Mail-Adresse überwachen</translation>
    </message>
    <message>
        <location filename="../account/AddEmailSheet.qml" line="101"/>
        <source>We&apos;ll watch the dark web and alert you if this email turns up in a known data breach.</source>
        <translation>Wir überwachen das Dark Web und warnen Sie, wenn diese E-Mail-Adresse in einem bekannten Datenleck auftaucht.</translation>
    </message>
    <message>
        <location filename="../account/AddEmailSheet.qml" line="115"/>
        <source>you@example.com</source>
        <translation>sie@beispiel.de</translation>
    </message>
    <message>
        <location filename="../account/AddEmailSheet.qml" line="116"/>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <location filename="../account/AddEmailSheet.qml" line="133"/>
        <source>Start monitoring</source>
        <translation>Überwachung starten</translation>
    </message>
    <message>
        <location filename="../account/AddEmailSheet.qml" line="144"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../account/add_email_sheet_state.cpp" line="7"/>
        <source>Enter a valid email address.</source>
        <translation>Geben Sie eine gültige E-Mail-Adresse ein.</translation>
    </message>
</context>
<context>
    <name>AuthCodeStepBody</name>
    <message>
        <location filename="../account/auth/AuthCodeStepBody.qml" line="39"/>
        <source>Enter your code</source>
        <translation>Code eingeben</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthCodeStepBody.qml" line="65"/>
        <source>Sign-in code</source>
        <translation>Anmeldecode</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthCodeStepBody.qml" line="66"/>
        <source>••••••</source>
        <translation>••••••</translation>
    </message>
</context>
<context>
    <name>AuthEmailStepBody</name>
    <message>
        <location filename="../account/auth/AuthEmailStepBody.qml" line="18"/>
        <source>Sign in</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthEmailStepBody.qml" line="19"/>
        <source>Enter your email and password — or get a one-time code instead.</source>
        <translation>Geben Sie E-Mail-Adresse und Passwort ein – oder lassen Sie sich einen Einmalcode senden.</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthEmailStepBody.qml" line="27"/>
        <source>you@example.com</source>
        <translation>sie@beispiel.de</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthEmailStepBody.qml" line="28"/>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthEmailStepBody.qml" line="41"/>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
</context>
<context>
    <name>AuthIntroStep</name>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="26"/>
        <source>Introduction</source>
        <translation>Einführung</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="32"/>
        <source>Private. Fast. Yours.</source>
        <translation>Privat. Schnell. Ihres.</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="33"/>
        <source>A fast, secure tunnel between you and the internet. We never log what you do — your activity stays yours.</source>
        <translation>Ein schneller, sicherer Tunnel zwischen Ihnen und dem Internet. Wir protokollieren nie, was Sie tun – Ihre Aktivität gehört Ihnen.</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="38"/>
        <source>Threat Protection</source>
        <translation>Threat Protection</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="39"/>
        <source>Blocks ads, trackers, malware and scam sites the moment you connect — across every app.</source>
        <translation>Blockiert Werbung, Tracker, Malware und Betrugsseiten, sobald Sie verbunden sind – in jeder App.</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="44"/>
        <source>Dark Web Monitor</source>
        <translation>Dark Web Monitor</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="45"/>
        <source>Find out the second one of your passwords shows up in a real-world data breach.</source>
        <translation>Erfahren Sie sofort, wenn eines Ihrer Passwörter in einem echten Datenleck auftaucht.</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="79"/>
        <source>Have an account? </source>
        <translation>Schon ein Konto? </translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="90"/>
        <source>Sign In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="104"/>
        <source>We never log your browsing, traffic, or DNS queries.</source>
        <translation>Wir protokollieren weder Ihr Surfen noch Ihren Datenverkehr oder Ihre DNS-Anfragen.</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthIntroStep.qml" line="117"/>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
</context>
<context>
    <name>AuthScreen</name>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="16"/>
        <source>Enter a valid email address.</source>
        <translation>Geben Sie eine gültige E-Mail-Adresse ein.</translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="17"/>
        <source>Enter your password.</source>
        <translation>Geben Sie Ihr Passwort ein.</translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="18"/>
        <source>Enter your password to sign in (or tap &quot;Email me a 6-digit code instead&quot;).</source>
        <translation>Geben Sie Ihr Passwort ein, um sich anzumelden (oder tippen Sie auf „Stattdessen 6-stelligen Code per E-Mail senden“).</translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="20"/>
        <source>Wrong email or password.</source>
        <translation>E-Mail-Adresse oder Passwort falsch.</translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="22"/>
        <source>Wrong email or password. Check your details and try again.</source>
        <translation>E-Mail-Adresse oder Passwort falsch. Prüfen Sie Ihre Angaben und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="23"/>
        <source>No Pelmora account uses that email</source>
        <translation>Kein Pelmora-Konto verwendet diese E-Mail-Adresse</translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="25"/>
        <source>Could not send the code. Check the email and try again.</source>
        <translation>Der Code konnte nicht gesendet werden. Prüfen Sie die E-Mail-Adresse und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="27"/>
        <source>Enter the 6-digit code from your email.</source>
        <translation>Geben Sie den 6-stelligen Code aus Ihrer E-Mail ein.</translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="29"/>
        <source>That code didn&apos;t work. Check it, or resend a new one.</source>
        <translation>Dieser Code hat nicht funktioniert. Prüfen Sie ihn oder fordern Sie einen neuen an.</translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="87"/>
        <source>We sent a 6-digit code to %1.</source>
        <translation>Wir haben einen 6-stelligen Code an %1 gesendet.</translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="92"/>
        <source>Resend code in %1s</source>
        <translation>Code erneut senden in %1 s</translation>
    </message>
    <message>
        <location filename="../account/auth_screen_state.cpp" line="93"/>
        <source>Resend code</source>
        <translation>Code erneut senden</translation>
    </message>
</context>
<context>
    <name>AuthSignInForm</name>
    <message>
        <location filename="../account/auth/AuthSignInForm.qml" line="46"/>
        <source>One moment…</source>
        <translation>Einen Moment …</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthSignInForm.qml" line="69"/>
        <source>Sign in</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthSignInForm.qml" line="79"/>
        <source>Email me a 6-digit code instead</source>
        <translation>Stattdessen 6-stelligen Code per E-Mail senden</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthSignInForm.qml" line="88"/>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthSignInForm.qml" line="103"/>
        <source>Verify &amp; continue</source>
        <translation>Bestätigen und weiter</translation>
    </message>
    <message>
        <location filename="../account/auth/AuthSignInForm.qml" line="122"/>
        <source>Use a different email</source>
        <translation>Andere E-Mail-Adresse verwenden</translation>
    </message>
</context>
<context>
    <name>BackButton</name>
    <message>
        <location filename="../ui/BackButton.qml" line="7"/>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>Connect</name>
    <message>
        <location filename="../vpn/connect_flow.cpp" line="21"/>
        <source>Could not connect right now. Please try again in a moment.</source>
        <translation>Die Verbindung ist gerade nicht möglich. Bitte versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <location filename="../vpn/connect_flow.cpp" line="24"/>
        <source>Your sign-in has expired. Sign in again to reconnect.</source>
        <translation>Ihre Anmeldung ist abgelaufen. Melden Sie sich erneut an, um die Verbindung wiederherzustellen.</translation>
    </message>
    <message>
        <location filename="../vpn/connect_flow.cpp" line="30"/>
        <source>That country isn&apos;t available right now.</source>
        <translation>Dieses Land ist gerade nicht verfügbar.</translation>
    </message>
    <message>
        <location filename="../vpn/connect_flow.cpp" line="37"/>
        <source>Could not disconnect: %1</source>
        <translation>Trennen nicht möglich: %1</translation>
    </message>
</context>
<context>
    <name>ConnectionCheck</name>
    <message>
        <location filename="../vpn/connection_check.cpp" line="504"/>
        <source>Tunnel: not connected</source>
        <translation>Tunnel: nicht verbunden</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="506"/>
        <source>Tunnel: %1, up</source>
        <translation>Tunnel: %1, aktiv</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="507"/>
        <source>Tunnel: %1, down</source>
        <translation>Tunnel: %1, inaktiv</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="526"/>
        <source>DNS: outside the VPN, to %1</source>
        <translation>DNS: außerhalb des VPN, an %1</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="530"/>
        <source>DNS: outside the VPN</source>
        <translation>DNS: außerhalb des VPN</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="533"/>
        <source>DNS: through the VPN, others blocked</source>
        <translation>DNS: durch das VPN, andere gesperrt</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="534"/>
        <source>DNS: through the VPN</source>
        <translation>DNS: durch das VPN</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="536"/>
        <source>DNS: blocked outside the VPN</source>
        <translation>DNS: außerhalb des VPN gesperrt</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="538"/>
        <source>DNS: a resolver on this computer</source>
        <translation>DNS: ein Resolver auf diesem Computer</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="540"/>
        <source>DNS: no server set</source>
        <translation>DNS: kein Server eingestellt</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="544"/>
        <source>IPv6: through the VPN</source>
        <translation>IPv6: durch das VPN</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="547"/>
        <source>IPv6: blocked</source>
        <translation>IPv6: gesperrt</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="550"/>
        <source>IPv6: off</source>
        <translation>IPv6: aus</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="553"/>
        <source>IPv6: outside the VPN</source>
        <translation>IPv6: außerhalb des VPN</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="557"/>
        <source>IPv6: unknown</source>
        <translation>IPv6: unbekannt</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="561"/>
        <source>Kill switch: unknown (the firewall needs administrator rights to read)</source>
        <translation>Kill Switch: unbekannt (die Firewall lässt sich nur mit Administratorrechten lesen)</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="564"/>
        <source>Kill switch: on</source>
        <translation>Kill Switch: ein</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="567"/>
        <source>Kill switch: in place but not blocking</source>
        <translation>Kill Switch: vorhanden, sperrt aber nicht</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="569"/>
        <source>Kill switch: off</source>
        <translation>Kill Switch: aus</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="572"/>
        <source>No leak found</source>
        <translation>Kein Leck gefunden</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="573"/>
        <source>Leaks: not known without administrator rights</source>
        <translation>Lecks: ohne Administratorrechte nicht feststellbar</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="577"/>
        <source>Leak: IPv6 leaves through %1</source>
        <translation>Leck: IPv6 geht über %1 hinaus</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="582"/>
        <source>Leak: traffic to %1 is routed through %2</source>
        <translation>Leck: Verkehr an %1 wird über %2 geleitet</translation>
    </message>
    <message>
        <location filename="../vpn/connection_check.cpp" line="587"/>
        <source>Leak: DNS to %1 leaves through %2</source>
        <translation>Leck: DNS an %1 geht über %2 hinaus</translation>
    </message>
</context>
<context>
    <name>ConnectionCheckSection</name>
    <message>
        <location filename="../settings/ConnectionCheckSection.qml" line="9"/>
        <location filename="../settings/ConnectionCheckSection.qml" line="17"/>
        <source>Connection check</source>
        <translation>Verbindungsprüfung</translation>
    </message>
</context>
<context>
    <name>ConnectionCheckState</name>
    <message>
        <location filename="../settings/connection_check_state.cpp" line="59"/>
        <source>Checking…</source>
        <translation>Wird geprüft …</translation>
    </message>
    <message>
        <location filename="../settings/connection_check_state.cpp" line="60"/>
        <source>See whether DNS and IPv6 stay inside the VPN.</source>
        <translation>Prüfen, ob DNS und IPv6 im VPN bleiben.</translation>
    </message>
    <message>
        <location filename="../settings/connection_check_state.cpp" line="61"/>
        <source>The system&apos;s network state could not be read.</source>
        <translation>Der Netzwerkzustand des Systems konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <location filename="../settings/connection_check_state.cpp" line="62"/>
        <source>A leak was found beside the VPN.</source>
        <translation>Neben dem VPN wurde ein Leck gefunden.</translation>
    </message>
    <message>
        <location filename="../settings/connection_check_state.cpp" line="62"/>
        <source>No leak found.</source>
        <translation>Kein Leck gefunden.</translation>
    </message>
</context>
<context>
    <name>Countries</name>
    <message>
        <location filename="../vpn/countries.h" line="23"/>
        <source>Available now</source>
        <translation>Jetzt verfügbar</translation>
    </message>
    <message>
        <location filename="../vpn/countries.h" line="24"/>
        <source>Coming soon</source>
        <translation>Demnächst</translation>
    </message>
</context>
<context>
    <name>CredentialsDialog</name>
    <message>
        <location filename="../account/CredentialsDialog.qml" line="13"/>
        <source>Set a password</source>
        <translation>Passwort festlegen</translation>
    </message>
    <message>
        <location filename="../account/CredentialsDialog.qml" line="59"/>
        <source>you@example.com</source>
        <translation>sie@beispiel.de</translation>
    </message>
    <message>
        <location filename="../account/CredentialsDialog.qml" line="69"/>
        <source>Password (8+ characters)</source>
        <translation>Passwort (mind. 8 Zeichen)</translation>
    </message>
    <message>
        <location filename="../account/CredentialsDialog.qml" line="97"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../account/CredentialsDialog.qml" line="104"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location filename="../account/credentials_dialog_state.cpp" line="13"/>
        <source>Add an email and a password so you can sign in on your other devices.</source>
        <translation>Fügen Sie eine E-Mail-Adresse und ein Passwort hinzu, damit Sie sich auf Ihren anderen Geräten anmelden können.</translation>
    </message>
    <message>
        <location filename="../account/credentials_dialog_state.cpp" line="15"/>
        <source>Set a password for %1.</source>
        <translation>Passwort für %1 festlegen.</translation>
    </message>
    <message>
        <location filename="../account/credentials_dialog_state.cpp" line="16"/>
        <source>Enter a valid email address.</source>
        <translation>Geben Sie eine gültige E-Mail-Adresse ein.</translation>
    </message>
    <message>
        <location filename="../account/credentials_dialog_state.cpp" line="17"/>
        <source>Use a password of at least 8 characters.</source>
        <translation>Verwenden Sie ein Passwort mit mindestens 8 Zeichen.</translation>
    </message>
</context>
<context>
    <name>DesktopSettings</name>
    <message>
        <location filename="../desktop/desktop_settings.cpp" line="37"/>
        <location filename="../scan/download_check_setting.cpp" line="29"/>
        <source>Could not save: %1</source>
        <translation>Speichern nicht möglich: %1</translation>
    </message>
</context>
<context>
    <name>DesktopSettingsSection</name>
    <message>
        <location filename="../desktop/DesktopSettingsSection.qml" line="6"/>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <location filename="../desktop/DesktopSettingsSection.qml" line="11"/>
        <source>Keep running in the status area when the window is closed</source>
        <translation>Im Statusbereich weiterlaufen, wenn das Fenster geschlossen wird</translation>
    </message>
    <message>
        <location filename="../desktop/DesktopSettingsSection.qml" line="12"/>
        <source>The status icon shows the window again.</source>
        <translation>Über das Statussymbol öffnet sich das Fenster wieder.</translation>
    </message>
    <message>
        <location filename="../desktop/DesktopSettingsSection.qml" line="32"/>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <location filename="../desktop/DesktopSettingsSection.qml" line="33"/>
        <source>Tell me when the VPN connects, drops or is back.</source>
        <translation>Melden, wenn das VPN sich verbindet, abbricht oder wieder verbunden ist.</translation>
    </message>
    <message>
        <location filename="../desktop/DesktopSettingsSection.qml" line="53"/>
        <source>Start Pelmora VPN when you log in</source>
        <translation>Pelmora VPN bei der Anmeldung starten</translation>
    </message>
    <message>
        <location filename="../desktop/DesktopSettingsSection.qml" line="54"/>
        <source>It starts in the status area when it is kept running there.</source>
        <translation>Es startet im Statusbereich, wenn es dort weiterlaufen soll.</translation>
    </message>
</context>
<context>
    <name>DesktopTexts</name>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="16"/>
        <source>You&apos;re protected</source>
        <translation>Sie sind geschützt</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="17"/>
        <source>Pelmora VPN is connected to %1.</source>
        <translation>Pelmora VPN ist mit %1 verbunden.</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="18"/>
        <source>VPN connection lost</source>
        <translation>VPN-Verbindung getrennt</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="19"/>
        <source>The connection to %1 dropped. Your traffic is not protected.</source>
        <translation>Die Verbindung zu %1 ist abgebrochen. Ihr Datenverkehr ist nicht geschützt.</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="20"/>
        <source>The connection to %1 dropped. The kill switch blocks your traffic until the VPN is back.</source>
        <translation>Die Verbindung zu %1 ist abgebrochen. Der Kill Switch blockiert Ihren Datenverkehr, bis das VPN wieder da ist.</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="23"/>
        <source>You&apos;re protected again</source>
        <translation>Sie sind wieder geschützt</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="24"/>
        <source>Pelmora VPN is connected to %1 again.</source>
        <translation>Pelmora VPN ist wieder mit %1 verbunden.</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="25"/>
        <source>Pelmora VPN is still running</source>
        <translation>Pelmora VPN läuft weiter</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="26"/>
        <source>You are still protected. Open Pelmora or disconnect from its icon in the status area.</source>
        <translation>Sie sind weiterhin geschützt. Öffnen Sie Pelmora oder trennen Sie die Verbindung über das Symbol im Statusbereich.</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="56"/>
        <source>Reconnect</source>
        <translation>Erneut verbinden</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="60"/>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="64"/>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="68"/>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="72"/>
        <source>Show Pelmora VPN</source>
        <translation>Pelmora VPN anzeigen</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="76"/>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="80"/>
        <source>Quit while connected?</source>
        <translation>Beenden, während verbunden?</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="84"/>
        <source>The VPN stays on when Pelmora VPN quits, but then nothing shows it or turns it off until you open Pelmora VPN again.</source>
        <translation>Das VPN bleibt eingeschaltet, wenn Pelmora VPN beendet wird – aber dann zeigt nichts es an oder schaltet es aus, bis Sie Pelmora VPN wieder öffnen.</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="89"/>
        <source>Disconnect and quit</source>
        <translation>Trennen und beenden</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="93"/>
        <source>Quit and stay connected</source>
        <translation>Beenden und verbunden bleiben</translation>
    </message>
    <message>
        <location filename="../desktop/desktop_texts.cpp" line="97"/>
        <source>%1  %2</source>
        <translation>%1  %2</translation>
    </message>
</context>
<context>
    <name>DeviceScanScreen</name>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="24"/>
        <source>Device scan</source>
        <translation>Geräte-Scan</translation>
    </message>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="52"/>
        <source>Scan this device for malware. Every file is checked on your device — nothing is uploaded, only a digital fingerprint is looked up against the latest threat lists.</source>
        <translation>Scannen Sie dieses Gerät auf Malware. Jede Datei wird auf Ihrem Gerät geprüft – nichts wird hochgeladen, nur ein digitaler Fingerabdruck wird mit den neuesten Bedrohungslisten abgeglichen.</translation>
    </message>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="155"/>
        <source>Turn on a deeper scan</source>
        <translation>Gründlicheren Scan einschalten</translation>
    </message>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="166"/>
        <source>Give Pelmora Full Disk Access and it will also scan your Desktop, Documents and Safari data — protected folders where a downloaded file can hide. You can still run the basic scan without it. macOS may ask you to reopen Pelmora after you turn it on.</source>
        <translation>Geben Sie Pelmora den Festplattenvollzugriff, dann scannt es auch Ihren Schreibtisch, Ihre Dokumente und Safari-Daten – geschützte Ordner, in denen sich eine heruntergeladene Datei verstecken kann. Den einfachen Scan können Sie auch ohne ihn ausführen. macOS bittet Sie danach eventuell, Pelmora neu zu öffnen.</translation>
    </message>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="180"/>
        <source>Open System Settings</source>
        <translation>Systemeinstellungen öffnen</translation>
    </message>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="275"/>
        <source>Scan a specific folder instead</source>
        <translation>Stattdessen einen bestimmten Ordner scannen</translation>
    </message>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="399"/>
        <source>For a deeper check of your Desktop, Documents and Safari data, give Pelmora Full Disk Access.</source>
        <translation>Für eine gründlichere Prüfung von Schreibtisch, Dokumenten und Safari-Daten geben Sie Pelmora den Festplattenvollzugriff.</translation>
    </message>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="412"/>
        <source>Grant</source>
        <translation>Zulassen</translation>
    </message>
    <message>
        <location filename="../scan/DeviceScanScreen.qml" line="284"/>
        <source>Quarantined files</source>
        <translation>Dateien in Quarantäne</translation>
    </message>
</context>
<context>
    <name>DeviceScanScreenState</name>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="129"/>
        <source>this folder</source>
        <translation>diesen Ordner</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="192"/>
        <source>Finding files…</source>
        <translation>Dateien werden gesucht …</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="51"/>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="52"/>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="188"/>
        <source>Scanning %1…</source>
        <translation>%1 wird gescannt …</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="193"/>
        <source>%1 of %2 files checked</source>
        <translation>%1 von %2 Dateien geprüft</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="202"/>
        <source>Scan again</source>
        <translation>Erneut scannen</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="202"/>
        <source>Scan now</source>
        <translation>Jetzt scannen</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="212"/>
        <source>Couldn&apos;t finish the scan</source>
        <translation>Der Scan konnte nicht abgeschlossen werden</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="214"/>
        <source>No malware found</source>
        <translation>Keine Malware gefunden</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="216"/>
        <source>1 threat found</source>
        <translation>1 Bedrohung gefunden</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="216"/>
        <source>%1 threats found</source>
        <translation>%1 Bedrohungen gefunden</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="220"/>
        <source>Please try again in a moment.</source>
        <translation>Bitte versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="225"/>
        <source>Checked %1 (%2 skipped). Nothing matched known malware — that&apos;s reassuring, though no scan is a 100% guarantee.</source>
        <translation>%1 geprüft (%2 übersprungen). Nichts entsprach bekannter Malware – das ist beruhigend, auch wenn kein Scan eine 100-prozentige Garantie ist.</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="228"/>
        <source>Checked %1. Nothing matched known malware — that&apos;s reassuring, though no scan is a 100% guarantee.</source>
        <translation>%1 geprüft. Nichts entsprach bekannter Malware – das ist beruhigend, auch wenn kein Scan eine 100-prozentige Garantie ist.</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="232"/>
        <source>We checked %1 files and matched the following against known malware. Delete or quarantine them.</source>
        <translation>Wir haben %1 Dateien geprüft und Folgendes als bekannte Malware erkannt. Löschen Sie diese Dateien oder stellen Sie sie unter Quarantäne.</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="275"/>
        <source>Some folders could not be read (no permission):</source>
        <translation>Einige Ordner konnten nicht gelesen werden (keine Berechtigung):</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="276"/>
        <source>Some folders could not be read (no permission): %1</source>
        <translation>Einige Ordner konnten nicht gelesen werden (keine Berechtigung): %1</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="282"/>
        <source>Some files could not be read, so they were not checked:</source>
        <translation>Einige Dateien konnten nicht gelesen werden und wurden daher nicht geprüft:</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_screen_state.cpp" line="283"/>
        <source>Some files could not be read, so they were not checked: %1</source>
        <translation>Einige Dateien konnten nicht gelesen werden und wurden daher nicht geprüft: %1</translation>
    </message>
</context>
<context>
    <name>DeviceScanService</name>
    <message>
        <location filename="../scan/device_scan_service.cpp" line="147"/>
        <source>Stopped after 6000 files — scan a specific folder to check the rest.</source>
        <translation>Nach 6000 Dateien angehalten – scannen Sie einen bestimmten Ordner, um den Rest zu prüfen.</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_service.cpp" line="152"/>
        <source>Stopped after 6000 files — scan a smaller folder to check the rest.</source>
        <translation>Nach 6000 Dateien angehalten – scannen Sie einen kleineren Ordner, um den Rest zu prüfen.</translation>
    </message>
</context>
<context>
    <name>DeviceScanWording</name>
    <message>
        <location filename="../scan/device_scan_wording.cpp" line="16"/>
        <source>your Mac</source>
        <translation>Ihren Mac</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_wording.cpp" line="17"/>
        <source>Scan your Mac for malware</source>
        <translation>Mac auf Malware scannen</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_wording.cpp" line="18"/>
        <source>Checks the places malware hides — startup items, your apps and Downloads — against the latest threat lists. Everything is checked on your Mac; nothing is uploaded.</source>
        <translation>Prüft die Orte, an denen sich Malware versteckt – Startobjekte, Ihre Apps und Downloads – anhand der neuesten Bedrohungslisten. Alles wird auf Ihrem Mac geprüft; nichts wird hochgeladen.</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_wording.cpp" line="25"/>
        <source>this computer</source>
        <translation>diesen Computer</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_wording.cpp" line="26"/>
        <source>Scan this computer for malware</source>
        <translation>Diesen Computer auf Malware scannen</translation>
    </message>
    <message>
        <location filename="../scan/device_scan_wording.cpp" line="27"/>
        <source>Checks the places malware hides — autostart entries, services, your programs, Downloads, Desktop and Documents — against the latest threat lists. Everything is checked on this computer; nothing is uploaded.</source>
        <translation>Prüft die Orte, an denen sich Malware versteckt – Autostart-Einträge, Dienste, Ihre Programme, Downloads, Schreibtisch und Dokumente – anhand der neuesten Bedrohungslisten. Alles wird auf diesem Computer geprüft; nichts wird hochgeladen.</translation>
    </message>
</context>
<context>
    <name>DiagnosticsReport</name>
    <message>
        <location filename="../settings/diagnostics_report.cpp" line="53"/>
        <source>Diagnostics copied. Paste them into your message to support.</source>
        <translation>Diagnosedaten kopiert. Fügen Sie sie in Ihre Nachricht an den Support ein.</translation>
    </message>
</context>
<context>
    <name>DownloadWatch</name>
    <message>
        <location filename="../scan/download_watch.cpp" line="68"/>
        <source>Malware in your downloads</source>
        <translation>Malware in Ihren Downloads</translation>
    </message>
    <message>
        <location filename="../scan/download_watch.cpp" line="72"/>
        <source>Quarantine</source>
        <translation>In Quarantäne</translation>
    </message>
    <message>
        <location filename="../scan/download_watch.cpp" line="76"/>
        <source>Show in folder</source>
        <translation>Im Ordner zeigen</translation>
    </message>
</context>
<context>
    <name>ExcludedApps</name>
    <message numerus="yes">
        <location filename="../desktop/excluded_apps.cpp" line="87"/>
        <source>%n program(s) running outside the VPN. They stay outside until they end, also when you remove their app here.</source>
        <translation>
            <numerusform>%n Programm läuft außerhalb des VPN. Es bleibt draußen, bis es endet, auch wenn Sie seine App hier entfernen.</numerusform>
            <numerusform>%n Programme laufen außerhalb des VPN. Sie bleiben draußen, bis sie enden, auch wenn Sie ihre App hier entfernen.</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../desktop/excluded_apps.cpp" line="93"/>
        <source>Apps you choose connect directly, not through the VPN, while a VPN that carries all traffic is on. Start them here or from their “(outside VPN)” entry in your app menu. Their own DNS queries go around the VPN too; where the system answers them with a local resolver (systemd-resolved), those queries stay inside the VPN.</source>
        <translation>Die gewählten Apps verbinden sich direkt statt über das VPN, solange ein VPN für den gesamten Verkehr aktiv ist. Starten Sie sie hier oder über ihren Eintrag „(außerhalb des VPN)“ im App-Menü. Ihre eigenen DNS-Anfragen gehen ebenfalls am VPN vorbei; beantwortet das System sie über einen lokalen Resolver (systemd-resolved), bleiben diese Anfragen im VPN.</translation>
    </message>
    <message>
        <location filename="../desktop/excluded_apps.cpp" line="101"/>
        <source>%1 (outside VPN)</source>
        <translation>%1 (außerhalb des VPN)</translation>
    </message>
    <message>
        <location filename="../desktop/excluded_apps.cpp" line="155"/>
        <source>Could not save: %1</source>
        <translation>Speichern nicht möglich: %1</translation>
    </message>
    <message>
        <location filename="../desktop/excluded_apps.cpp" line="190"/>
        <source>Could not start %1: pelmora-cli is not installed.</source>
        <translation>%1 konnte nicht gestartet werden: pelmora-cli ist nicht installiert.</translation>
    </message>
    <message>
        <location filename="../desktop/excluded_apps.cpp" line="206"/>
        <source>Could not start %1: %2</source>
        <translation>%1 konnte nicht gestartet werden: %2</translation>
    </message>
</context>
<context>
    <name>ExcludedAppsSection</name>
    <message>
        <location filename="../desktop/ExcludedAppsSection.qml" line="11"/>
        <source>Apps outside the VPN</source>
        <translation>Apps außerhalb des VPN</translation>
    </message>
    <message>
        <location filename="../desktop/ExcludedAppsSection.qml" line="18"/>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <location filename="../desktop/ExcludedAppsSection.qml" line="18"/>
        <source>Choose apps</source>
        <translation>Apps wählen</translation>
    </message>
    <message>
        <location filename="../desktop/ExcludedAppsSection.qml" line="36"/>
        <source>No app chosen yet</source>
        <translation>Noch keine App gewählt</translation>
    </message>
    <message>
        <location filename="../desktop/ExcludedAppsSection.qml" line="37"/>
        <source>Every app connects through the VPN.</source>
        <translation>Alle Apps verbinden sich über das VPN.</translation>
    </message>
    <message>
        <location filename="../desktop/ExcludedAppsSection.qml" line="56"/>
        <source>Open outside the VPN</source>
        <translation>Außerhalb des VPN öffnen</translation>
    </message>
</context>
<context>
    <name>FeatureCards</name>
    <message>
        <location filename="../home/FeatureCards.qml" line="33"/>
        <location filename="../home/FeatureCards.qml" line="56"/>
        <source>Threat Protection</source>
        <translation>Threat Protection</translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="83"/>
        <source>Blocks ads, trackers, malware and scam websites the moment you connect. Across every browser and every app.</source>
        <translation>Blockiert Werbung, Tracker, Malware und Betrugsseiten, sobald Sie verbunden sind. In jedem Browser und jeder App.</translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="112"/>
        <location filename="../home/FeatureCards.qml" line="132"/>
        <source>Threat blocking</source>
        <translation>Bedrohungen blockieren</translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="120"/>
        <source>On for every site you visit</source>
        <translation>Aktiv für jede Website, die Sie besuchen</translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="170"/>
        <source>Dark Web Monitor</source>
        <translation>Dark Web Monitor</translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="182"/>
        <source>Type any password to find out if it&apos;s been leaked in a real-world data breach. Your password stays on this device — we never see it.</source>
        <translation>Geben Sie ein beliebiges Passwort ein und erfahren Sie, ob es in einem echten Datenleck aufgetaucht ist. Ihr Passwort bleibt auf diesem Gerät – wir sehen es nie.</translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="193"/>
        <source>Password leak check</source>
        <translation>Passwort-Leak-Prüfung</translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="194"/>
        <source>Check any password against billions of leaks.</source>
        <translation>Prüfen Sie jedes Passwort gegen Milliarden von Leaks.</translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="195"/>
        <source>Available</source>
        <translation>Verfügbar</translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="202"/>
        <source>Email leak alerts</source>
        <translation>Warnungen zu E-Mail-Leaks</translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="203"/>
        <source>We watch your inbox addresses 24/7 for new leaks.</source>
        <translation>Wir überwachen Ihre E-Mail-Adressen rund um die Uhr auf neue Leaks.</translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="204"/>
        <source>Soon</source>
        <translation>Bald</translation>
    </message>
    <message>
        <location filename="../home/FeatureCards.qml" line="213"/>
        <source>Open Dark Web Monitor</source>
        <translation>Dark Web Monitor öffnen</translation>
    </message>
</context>
<context>
    <name>HomeLook</name>
    <message>
        <location filename="../home/home_look.cpp" line="10"/>
        <source>Connecting…</source>
        <translation>Verbindung wird hergestellt …</translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="45"/>
        <location filename="../home/home_look.cpp" line="98"/>
        <source>Protected · %1</source>
        <translation>Geschützt · %1</translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="47"/>
        <source>Unprotected</source>
        <translation>Ungeschützt</translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="69"/>
        <source>You&apos;re protected</source>
        <translation>Sie sind geschützt</translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="71"/>
        <source>Connect to VPN</source>
        <translation>Mit VPN verbinden</translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="76"/>
        <source>Protected · %1 · %2</source>
        <translation>Geschützt · %1 · %2</translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="77"/>
        <source>Connecting to %1…</source>
        <translation>Verbindung mit %1 …</translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="78"/>
        <source>We&apos;ll find the best server for you</source>
        <translation>Wir finden den besten Server für Sie</translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="88"/>
        <source>Working…</source>
        <translation>Einen Moment …</translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="93"/>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="94"/>
        <source>Secure my connection</source>
        <translation>Verbindung sichern</translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="99"/>
        <source>Not secured</source>
        <translation>Nicht gesichert</translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="114"/>
        <source>Quick connect</source>
        <translation>Schnellverbindung</translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="114"/>
        <source>Recents</source>
        <translation>Zuletzt verwendet</translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="129"/>
        <source>Fastest</source>
        <translation>Am schnellsten</translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="145"/>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="145"/>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <location filename="../home/home_look.cpp" line="160"/>
        <source>Available</source>
        <translation>Verfügbar</translation>
    </message>
</context>
<context>
    <name>HomeNavigation</name>
    <message>
        <location filename="../home/home_navigation.cpp" line="12"/>
        <source>VPN</source>
        <translation>VPN</translation>
    </message>
</context>
<context>
    <name>KillSwitch</name>
    <message>
        <location filename="../vpn/kill_switch_setting.cpp" line="73"/>
        <source>The kill switch needs a tunnel that carries all your traffic.</source>
        <translation>Der Kill Switch braucht einen Tunnel, der Ihren gesamten Datenverkehr überträgt.</translation>
    </message>
    <message>
        <location filename="../vpn/kill_switch_setting.cpp" line="80"/>
        <source>No tunnel is up to guard.</source>
        <translation>Es besteht kein Tunnel, den er schützen könnte.</translation>
    </message>
    <message>
        <location filename="../vpn/kill_switch_setting.cpp" line="81"/>
        <source>No blocking table is in place for this tunnel.</source>
        <translation>Für diesen Tunnel ist keine Sperrtabelle eingerichtet.</translation>
    </message>
    <message>
        <location filename="../vpn/kill_switch_setting.cpp" line="92"/>
        <source>Blocked — reconnecting…</source>
        <translation>Blockiert – Verbindung wird wiederhergestellt …</translation>
    </message>
    <message>
        <location filename="../vpn/kill_switch_setting.cpp" line="94"/>
        <source>Blocked — not connected</source>
        <translation>Blockiert – nicht verbunden</translation>
    </message>
</context>
<context>
    <name>KillSwitchBlockBanner</name>
    <message>
        <location filename="../account/auth/KillSwitchBlockBanner.qml" line="66"/>
        <source>Kill switch settings</source>
        <translation>Einstellungen des Kill Switch</translation>
    </message>
</context>
<context>
    <name>KillSwitchProductRow</name>
    <message>
        <location filename="../settings/KillSwitchProductRow.qml" line="9"/>
        <source>Kill switch</source>
        <translation>Kill Switch</translation>
    </message>
    <message>
        <location filename="../settings/KillSwitchProductRow.qml" line="10"/>
        <source>Block traffic if the tunnel ever drops.</source>
        <translation>Datenverkehr blockieren, falls der Tunnel abbricht.</translation>
    </message>
</context>
<context>
    <name>LocationsScreen</name>
    <message>
        <location filename="../vpn/LocationsScreen.qml" line="109"/>
        <source>Search all locations</source>
        <translation>Alle Standorte durchsuchen</translation>
    </message>
    <message>
        <location filename="../vpn/LocationsScreen.qml" line="129"/>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location filename="../vpn/locations_screen_state.cpp" line="56"/>
        <source>No location matches “%1”.</source>
        <translation>Kein Standort passt zu „%1“.</translation>
    </message>
</context>
<context>
    <name>MainPane</name>
    <message>
        <location filename="../home/MainPane.qml" line="38"/>
        <source>Notifications</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <location filename="../home/MainPane.qml" line="47"/>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
</context>
<context>
    <name>MobileHome</name>
    <message>
        <location filename="../home/MobileHome.qml" line="25"/>
        <source>Search all locations</source>
        <translation>Alle Standorte durchsuchen</translation>
    </message>
    <message>
        <location filename="../home/MobileHome.qml" line="105"/>
        <source>All locations</source>
        <translation>Alle Standorte</translation>
    </message>
    <message>
        <location filename="../home/MobileHome.qml" line="200"/>
        <source>Your protection</source>
        <translation>Ihr Schutz</translation>
    </message>
</context>
<context>
    <name>MobileShell</name>
    <message>
        <location filename="../home/MobileShell.qml" line="61"/>
        <source>Home</source>
        <translation>Start</translation>
    </message>
    <message>
        <location filename="../home/MobileShell.qml" line="62"/>
        <source>Threat</source>
        <translation>Bedrohungen</translation>
    </message>
    <message>
        <location filename="../home/MobileShell.qml" line="63"/>
        <source>Dark Web</source>
        <translation>Dark Web</translation>
    </message>
    <message>
        <location filename="../home/MobileShell.qml" line="64"/>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
</context>
<context>
    <name>MonitoredEmails</name>
    <message>
        <location filename="../account/security/MonitoredEmails.qml" line="55"/>
        <source>Couldn&apos;t load your monitoring.</source>
        <translation>Ihre Überwachung konnte nicht geladen werden.</translation>
    </message>
    <message>
        <location filename="../account/security/MonitoredEmails.qml" line="69"/>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>PasswordChecker</name>
    <message>
        <location filename="../account/password_checker_state.cpp" line="19"/>
        <source>Checking…</source>
        <translation>Wird geprüft …</translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="20"/>
        <source>Couldn&apos;t check</source>
        <translation>Prüfung nicht möglich</translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="21"/>
        <source>Check any password</source>
        <translation>Beliebiges Passwort prüfen</translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="22"/>
        <source>Found in %1 breaches</source>
        <translation>In %1 Datenlecks gefunden</translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="23"/>
        <source>Not found in any breach</source>
        <translation>In keinem Datenleck gefunden</translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="25"/>
        <source>We hash it on your device. Plaintext never leaves.</source>
        <translation>Wir bilden den Hash auf Ihrem Gerät. Der Klartext verlässt es nie.</translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="27"/>
        <source>Stop using this password. Change it everywhere it appears.</source>
        <translation>Verwenden Sie dieses Passwort nicht mehr. Ändern Sie es überall, wo Sie es nutzen.</translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="29"/>
        <source>Looks unique. Keep it strong and one-site-only.</source>
        <translation>Sieht einzigartig aus. Halten Sie es stark und nutzen Sie es nur für eine Website.</translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="31"/>
        <source>%1k</source>
        <translation>%1 Tsd.</translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="32"/>
        <source>%1M</source>
        <translation>%1 Mio.</translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="33"/>
        <source>Show password</source>
        <translation>Passwort anzeigen</translation>
    </message>
    <message>
        <location filename="../account/password_checker_state.cpp" line="34"/>
        <source>Hide password</source>
        <translation>Passwort verbergen</translation>
    </message>
</context>
<context>
    <name>PasswordCheckerTile</name>
    <message>
        <location filename="../account/security/PasswordCheckerTile.qml" line="26"/>
        <source>Type a password to check</source>
        <translation>Passwort zum Prüfen eingeben</translation>
    </message>
</context>
<context>
    <name>PelmoraCli</name>
    <message>
        <location filename="../../cli/cli_backend.cpp" line="25"/>
        <source>Not signed in. Run: pelmora-cli login EMAIL</source>
        <translation>Nicht angemeldet. Führen Sie aus: pelmora-cli login EMAIL</translation>
    </message>
    <message>
        <location filename="../../cli/cli_context.cpp" line="135"/>
        <source>Cannot create the folder %1</source>
        <translation>Der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <location filename="../../cli/commands/breaches.cpp" line="17"/>
        <location filename="../../cli/commands/logout.cpp" line="22"/>
        <location filename="../../cli/commands/update_check.cpp" line="10"/>
        <location filename="../../cli/commands/vpn_disconnect.cpp" line="12"/>
        <location filename="../../cli/commands/vpn_status.cpp" line="14"/>
        <location filename="../../cli/commands/whoami.cpp" line="11"/>
        <source>%1 takes no arguments</source>
        <translation>%1 nimmt keine Argumente</translation>
    </message>
    <message>
        <location filename="../../cli/commands/breaches.cpp" line="46"/>
        <source>%1 breach(es) found; monitoring is %2.</source>
        <translation>%1 Datenleck(s) gefunden; die Überwachung ist %2.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/breaches.cpp" line="48"/>
        <location filename="../../cli/commands/threat.cpp" line="25"/>
        <source>on</source>
        <translation>an</translation>
    </message>
    <message>
        <location filename="../../cli/commands/breaches.cpp" line="48"/>
        <location filename="../../cli/commands/threat.cpp" line="25"/>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <location filename="../../cli/commands/filter_command.cpp" line="33"/>
        <source>%1 needs a number up to %2</source>
        <translation>%1 braucht eine Zahl bis %2</translation>
    </message>
    <message>
        <location filename="../../cli/commands/filter_command.cpp" line="61"/>
        <source>filter build needs --hash-count K (1-255), --bits M (1 or more), --built-at N and -o OUT</source>
        <translation>filter build braucht --hash-count K (1-255), --bits M (1 oder mehr), --built-at N und -o OUT</translation>
    </message>
    <message>
        <location filename="../../cli/commands/filter_command.cpp" line="84"/>
        <source>wrote %1: %2 digests, k = %3, m = %4</source>
        <translation>%1 geschrieben: %2 Hashwerte, k = %3, m = %4</translation>
    </message>
    <message>
        <location filename="../../cli/commands/filter_command.cpp" line="96"/>
        <source>filter query takes a file and one or more digests</source>
        <translation>filter query nimmt eine Datei und einen oder mehrere Hashwerte</translation>
    </message>
    <message>
        <location filename="../../cli/commands/filter_command.cpp" line="117"/>
        <source>filter build … or filter query …</source>
        <translation>filter build … oder filter query …</translation>
    </message>
    <message>
        <location filename="../../cli/commands/killswitch.cpp" line="22"/>
        <source>killswitch takes &quot;on&quot;, &quot;off&quot;, &quot;status&quot; or &quot;persistent on|off&quot;</source>
        <translation>killswitch nimmt „on“, „off“, „status“ oder „persistent on|off“</translation>
    </message>
    <message>
        <location filename="../../cli/commands/killswitch.cpp" line="44"/>
        <source>The kill switch is off.</source>
        <translation>Der Kill Switch ist aus.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/killswitch.cpp" line="46"/>
        <source>The kill switch is on, blocking traffic outside the tunnel.</source>
        <translation>Der Kill Switch ist an und sperrt Datenverkehr außerhalb des Tunnels.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/killswitch.cpp" line="48"/>
        <source>The kill switch is on but guards nothing. </source>
        <translation>Der Kill Switch ist an, schützt aber nichts. </translation>
    </message>
    <message>
        <location filename="../../cli/commands/killswitch.cpp" line="50"/>
        <source>It keeps blocking while the app is not running and after a restart.</source>
        <translation>Er sperrt weiter, auch wenn die App nicht läuft und nach einem Neustart.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/login.cpp" line="12"/>
        <source>login needs one e-mail address</source>
        <translation>login braucht eine E-Mail-Adresse</translation>
    </message>
    <message>
        <location filename="../../cli/commands/login.cpp" line="21"/>
        <source>A sign-in code was sent to %1.</source>
        <translation>Ein Anmeldecode wurde an %1 gesendet.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/login.cpp" line="22"/>
        <source>Code: </source>
        <translation>Code: </translation>
    </message>
    <message>
        <location filename="../../cli/commands/login.cpp" line="25"/>
        <source>The code has 6 digits.</source>
        <translation>Der Code hat 6 Ziffern.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/login.cpp" line="28"/>
        <location filename="../../cli/commands/password_check.cpp" line="15"/>
        <source>Password: </source>
        <translation>Passwort: </translation>
    </message>
    <message>
        <location filename="../../cli/commands/login.cpp" line="31"/>
        <location filename="../../cli/commands/password_check.cpp" line="18"/>
        <source>No password was given.</source>
        <translation>Es wurde kein Passwort angegeben.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/login.cpp" line="36"/>
        <source>Signed in as %1</source>
        <translation>Angemeldet als %1</translation>
    </message>
    <message>
        <location filename="../../cli/commands/logout.cpp" line="33"/>
        <source>The tunnel did not confirm its stop: %1</source>
        <translation>Der Tunnel hat sein Beenden nicht bestätigt: %1</translation>
    </message>
    <message>
        <location filename="../../cli/commands/logout.cpp" line="36"/>
        <source>Signed out.</source>
        <translation>Abgemeldet.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/monitor.cpp" line="10"/>
        <source>monitor needs one e-mail address</source>
        <translation>monitor braucht eine E-Mail-Adresse</translation>
    </message>
    <message>
        <location filename="../../cli/commands/monitor.cpp" line="18"/>
        <source>Now monitoring %1</source>
        <translation>%1 wird jetzt überwacht</translation>
    </message>
    <message>
        <location filename="../../cli/commands/password_check.cpp" line="13"/>
        <source>password-check reads the password from standard input</source>
        <translation>password-check liest das Passwort von der Standardeingabe</translation>
    </message>
    <message>
        <location filename="../../cli/commands/password_check.cpp" line="23"/>
        <source>Found in %1 breaches. Stop using this password.</source>
        <translation>In %1 Datenlecks gefunden. Verwenden Sie dieses Passwort nicht mehr.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/password_check.cpp" line="24"/>
        <source>Not found in any breach.</source>
        <translation>In keinem Datenleck gefunden.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_file.cpp" line="9"/>
        <source>file takes one path</source>
        <translation>file nimmt einen Pfad</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_file.cpp" line="15"/>
        <source>Known malware: %1</source>
        <translation>Bekannte Malware: %1</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_file.cpp" line="16"/>
        <source>Not known malware.</source>
        <translation>Keine bekannte Malware.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_folder.cpp" line="27"/>
        <source>not quarantined: %1: %2</source>
        <translation>nicht in Quarantäne: %1: %2</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_folder.cpp" line="39"/>
        <source>scan-folder takes one path</source>
        <translation>scan-folder nimmt einen Pfad</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_folder.cpp" line="44"/>
        <location filename="../../cli/commands/scan_system.cpp" line="32"/>
        <source>Hashing</source>
        <translation>Prüfsummen</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_link.cpp" line="19"/>
        <source>link takes one URL</source>
        <translation>link nimmt eine URL</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_link.cpp" line="22"/>
        <source>not a link: </source>
        <translation>kein Link: </translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_link.cpp" line="25"/>
        <source>verdict: %1%2</source>
        <translation>Urteil: %1%2</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_message.cpp" line="16"/>
        <source>message takes one text, or - for standard input</source>
        <translation>message nimmt einen Text oder - für die Standardeingabe</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_message.cpp" line="30"/>
        <source>verdict: %1 (score %2)</source>
        <translation>Urteil: %1 (Punktzahl %2)</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_message.cpp" line="34"/>
        <source>link %1: %2</source>
        <translation>Link %1: %2</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_setup.cpp" line="65"/>
        <source>%1 files checked, %2 skipped</source>
        <translation>%1 Dateien geprüft, %2 übersprungen</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_setup.cpp" line="67"/>
        <source>threat: %1 — %2</source>
        <translation>Bedrohung: %1 – %2</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_setup.cpp" line="72"/>
        <source>not scanned: %1</source>
        <translation>nicht gescannt: %1</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_setup.cpp" line="74"/>
        <source>unreadable, not scanned: %1</source>
        <translation>nicht lesbar, nicht gescannt: %1</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_setup.cpp" line="76"/>
        <source>unreadable file, not checked: %1</source>
        <translation>nicht lesbare Datei, nicht geprüft: %1</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_setup.cpp" line="78"/>
        <source>No threats found.</source>
        <translation>Keine Bedrohungen gefunden.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_setup.cpp" line="78"/>
        <source>Threats found.</source>
        <translation>Bedrohungen gefunden.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_system.cpp" line="17"/>
        <source>--profile is macos or linux</source>
        <translation>--profile ist macos oder linux</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_system.cpp" line="24"/>
        <source>--root &quot;%1&quot; is not a folder</source>
        <translation>--root „%1“ ist kein Ordner</translation>
    </message>
    <message>
        <location filename="../../cli/commands/scan_system.cpp" line="26"/>
        <source>unknown argument &quot;%1&quot;</source>
        <translation>unbekanntes Argument „%1“</translation>
    </message>
    <message>
        <location filename="../../cli/commands/threat.cpp" line="13"/>
        <source>threat takes &quot;on&quot;, &quot;off&quot; or nothing</source>
        <translation>threat nimmt „on“, „off“ oder nichts</translation>
    </message>
    <message>
        <location filename="../../cli/commands/threat.cpp" line="24"/>
        <source>Threat Protection is %1.</source>
        <translation>Threat Protection ist %1.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/update_check.cpp" line="14"/>
        <source>An update is required: %1</source>
        <translation>Ein Update ist erforderlich: %1</translation>
    </message>
    <message>
        <location filename="../../cli/commands/update_check.cpp" line="17"/>
        <source>An update is available: %1</source>
        <translation>Ein Update ist verfügbar: %1</translation>
    </message>
    <message>
        <location filename="../../cli/commands/update_check.cpp" line="20"/>
        <source>No update.</source>
        <translation>Kein Update.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/vpn_connect.cpp" line="27"/>
        <source>connect takes at most one location code</source>
        <translation>connect nimmt höchstens einen Standortcode</translation>
    </message>
    <message>
        <location filename="../../cli/commands/vpn_connect.cpp" line="55"/>
        <source>Connecting to %1</source>
        <translation>Verbindung mit %1</translation>
    </message>
    <message>
        <location filename="../../cli/commands/vpn_connect.cpp" line="71"/>
        <source>Connected to %1.</source>
        <translation>Verbunden mit %1.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/vpn_disconnect.cpp" line="28"/>
        <source>Disconnected.</source>
        <translation>Getrennt.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/vpn_locations.cpp" line="23"/>
        <source>locations takes at most one query</source>
        <translation>locations nimmt höchstens eine Suche</translation>
    </message>
    <message>
        <location filename="../../cli/commands/whoami.cpp" line="14"/>
        <source>no e-mail address</source>
        <translation>keine E-Mail-Adresse</translation>
    </message>
    <message>
        <location filename="../../cli/main.cpp" line="48"/>
        <source>
See pelmora-cli(1) for what it does.
</source>
        <translation>
Was er tut, steht in pelmora-cli(1).
</translation>
    </message>
    <message>
        <location filename="../../cli/main.cpp" line="71"/>
        <source> needs a value</source>
        <translation> braucht einen Wert</translation>
    </message>
    <message>
        <location filename="../../cli/main.cpp" line="89"/>
        <source>unknown option </source>
        <translation>unbekannte Option </translation>
    </message>
    <message>
        <location filename="../../cli/main.cpp" line="155"/>
        <source>no command given</source>
        <translation>kein Befehl angegeben</translation>
    </message>
    <message>
        <location filename="../../cli/main.cpp" line="157"/>
        <source>unknown command &quot;%1&quot;</source>
        <translation>unbekannter Befehl „%1“</translation>
    </message>
    <message>
        <location filename="../../cli/commands/exclude.cpp" line="42"/>
        <source>No program runs outside the VPN.</source>
        <translation>Kein Programm läuft außerhalb des VPN.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/exclude.cpp" line="46"/>
        <source>exclude takes &quot;-- COMMAND [ARGS…]&quot; or &quot;--list&quot;</source>
        <translation>exclude nimmt „-- BEFEHL [ARGUMENTE…]“ oder „--list“</translation>
    </message>
    <message>
        <location filename="../../cli/commands/quarantine.cpp" line="24"/>
        <source>The quarantine is empty.</source>
        <translation>Die Quarantäne ist leer.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/quarantine.cpp" line="30"/>
        <location filename="../../cli/commands/scan_folder.cpp" line="24"/>
        <source>quarantined: %1 (%2)</source>
        <translation>in Quarantäne: %1 (%2)</translation>
    </message>
    <message>
        <location filename="../../cli/commands/quarantine.cpp" line="41"/>
        <source>Restore it under a free name with --as &quot;%1&quot;.</source>
        <translation>Stellen Sie die Datei mit --as „%1“ unter einem freien Namen wieder her.</translation>
    </message>
    <message>
        <location filename="../../cli/commands/quarantine.cpp" line="45"/>
        <source>restored: %1</source>
        <translation>wiederhergestellt: %1</translation>
    </message>
    <message>
        <location filename="../../cli/commands/quarantine.cpp" line="50"/>
        <source>deleted for ever: %1</source>
        <translation>endgültig gelöscht: %1</translation>
    </message>
    <message>
        <location filename="../../cli/commands/quarantine.cpp" line="53"/>
        <source>quarantine takes list, add PATH, restore ID [--as PATH] or delete ID</source>
        <translation>quarantine nimmt list, add PFAD, restore ID [--as PFAD] oder delete ID</translation>
    </message>
    <message>
        <location filename="../../cli/commands/check.cpp" line="12"/>
        <source>check takes no arguments</source>
        <translation>check nimmt keine Argumente</translation>
    </message>
</context>
<context>
    <name>ProductsScreen</name>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="13"/>
        <source>Products</source>
        <translation>Produkte</translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="57"/>
        <source>Everything Pelmora includes, in one place.</source>
        <translation>Alles, was Pelmora bietet, an einem Ort.</translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="68"/>
        <source>Your security suite</source>
        <translation>Ihre Sicherheitssuite</translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="72"/>
        <source>Threat Protection</source>
        <translation>Threat Protection</translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="85"/>
        <source>Dark Web Monitor</source>
        <translation>Dark Web Monitor</translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="86"/>
        <source>Check a password against billions of leaks.</source>
        <translation>Prüfen Sie ein Passwort gegen Milliarden von Leaks.</translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="104"/>
        <source>Coming soon</source>
        <translation>Demnächst</translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="108"/>
        <source>Dedicated IP</source>
        <translation>Dedizierte IP</translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="109"/>
        <source>A static IP address that&apos;s yours alone.</source>
        <translation>Eine feste IP-Adresse, die nur Ihnen gehört.</translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="120"/>
        <source>Auto-connect</source>
        <translation>Automatisch verbinden</translation>
    </message>
    <message>
        <location filename="../settings/ProductsScreen.qml" line="121"/>
        <source>Connect automatically on untrusted Wi-Fi.</source>
        <translation>In nicht vertrauenswürdigen WLANs automatisch verbinden.</translation>
    </message>
</context>
<context>
    <name>ProductsScreenState</name>
    <message>
        <location filename="../settings/products_screen_state.cpp" line="29"/>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <location filename="../settings/products_screen_state.cpp" line="33"/>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <location filename="../settings/products_screen_state.cpp" line="37"/>
        <source>Off — tap to turn back on</source>
        <translation>Aus – tippen zum Einschalten</translation>
    </message>
    <message>
        <location filename="../settings/products_screen_state.cpp" line="38"/>
        <source>Protecting you</source>
        <translation>Schützt Sie</translation>
    </message>
    <message>
        <location filename="../settings/products_screen_state.cpp" line="39"/>
        <source>Idle</source>
        <translation>Inaktiv</translation>
    </message>
    <message>
        <location filename="../settings/products_screen_state.cpp" line="39"/>
        <source>Connect VPN to start</source>
        <translation>Zum Starten VPN verbinden</translation>
    </message>
    <message>
        <location filename="../settings/products_screen_state.cpp" line="96"/>
        <source>Coming soon — we&apos;ll email you when it lands.</source>
        <translation>Demnächst – wir schreiben Ihnen, sobald es verfügbar ist.</translation>
    </message>
</context>
<context>
    <name>ProfileScreen</name>
    <message>
        <location filename="../account/ProfileScreen.qml" line="73"/>
        <source>Signed in</source>
        <translation>Angemeldet</translation>
    </message>
    <message>
        <location filename="../account/ProfileScreen.qml" line="80"/>
        <source>Delete your account</source>
        <translation>Konto löschen</translation>
    </message>
    <message>
        <location filename="../account/ProfileScreen.qml" line="106"/>
        <source>Set a password</source>
        <translation>Passwort festlegen</translation>
    </message>
    <message>
        <location filename="../account/ProfileScreen.qml" line="107"/>
        <source>So you can sign in with email + password</source>
        <translation>Damit Sie sich mit E-Mail und Passwort anmelden können</translation>
    </message>
    <message>
        <location filename="../account/ProfileScreen.qml" line="132"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location filename="../account/ProfileScreen.qml" line="133"/>
        <source>Auto-connect, support, legal</source>
        <translation>Automatisch verbinden, Support, Rechtliches</translation>
    </message>
    <message>
        <location filename="../account/ProfileScreen.qml" line="144"/>
        <source>Help &amp; support</source>
        <translation>Hilfe und Support</translation>
    </message>
    <message>
        <location filename="../account/ProfileScreen.qml" line="162"/>
        <location filename="../account/profile_screen_state.cpp" line="30"/>
        <source>Log out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="25"/>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="26"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="27"/>
        <source>Log out?</source>
        <translation>Abmelden?</translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="29"/>
        <source>You&apos;ll need to sign in again to use Pelmora VPN on this device.</source>
        <translation>Sie müssen sich erneut anmelden, um Pelmora VPN auf diesem Gerät zu nutzen.</translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="31"/>
        <source>Delete your account?</source>
        <translation>Konto löschen?</translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="32"/>
        <source>This permanently deletes your Pelmora VPN account and all associated data, and signs you out on this device. This can&apos;t be undone.</source>
        <translation>Damit werden Ihr Pelmora-VPN-Konto und alle zugehörigen Daten endgültig gelöscht, und Sie werden auf diesem Gerät abgemeldet. Das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="36"/>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="37"/>
        <source>Could not delete your account. Check your connection and try again, or email %1.</source>
        <translation>Ihr Konto konnte nicht gelöscht werden. Prüfen Sie Ihre Verbindung und versuchen Sie es erneut, oder schreiben Sie an %1.</translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="39"/>
        <source>Your account has been deleted.</source>
        <translation>Ihr Konto wurde gelöscht.</translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="41"/>
        <source>Password set — you can now sign in with email + password.</source>
        <translation>Passwort festgelegt – Sie können sich jetzt mit E-Mail und Passwort anmelden.</translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="42"/>
        <source>That email is already linked to another account. Use a different one.</source>
        <translation>Diese E-Mail-Adresse ist bereits mit einem anderen Konto verknüpft. Verwenden Sie eine andere.</translation>
    </message>
    <message>
        <location filename="../account/profile_screen_state.cpp" line="44"/>
        <source>Couldn&apos;t save that. Please try again.</source>
        <translation>Das konnte nicht gespeichert werden. Bitte versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>ProtectionScore</name>
    <message>
        <location filename="../home/protection_score.cpp" line="36"/>
        <source>+%1%</source>
        <translation>+%1 %</translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="41"/>
        <source>Turn on Dark Web Monitor</source>
        <translation>Dark Web Monitor einschalten</translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="42"/>
        <source>Turn on Threat Protection</source>
        <translation>Threat Protection einschalten</translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="43"/>
        <source>Connect VPN</source>
        <translation>VPN verbinden</translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="55"/>
        <source>Exposed</source>
        <translation>Gefährdet</translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="56"/>
        <source>Basic</source>
        <translation>Grundschutz</translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="57"/>
        <source>Strong</source>
        <translation>Stark</translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="58"/>
        <source>Maximum protection</source>
        <translation>Maximaler Schutz</translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="78"/>
        <source>You&apos;re fully protected.</source>
        <translation>Sie sind vollständig geschützt.</translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="79"/>
        <source>Turn on protection to secure your device.</source>
        <translation>Schalten Sie den Schutz ein, um Ihr Gerät zu sichern.</translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="82"/>
        <source>You&apos;re partly protected — connect the VPN to reach 99.99%.</source>
        <translation>Sie sind teilweise geschützt – verbinden Sie das VPN, um 99,99 % zu erreichen.</translation>
    </message>
    <message>
        <location filename="../home/protection_score.cpp" line="83"/>
        <source>Almost there — turn on the rest for full protection.</source>
        <translation>Fast geschafft – schalten Sie den Rest für vollen Schutz ein.</translation>
    </message>
</context>
<context>
    <name>Quarantine</name>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="7"/>
        <source>This file has changed since the scan, so it was left where it is. Scan it again to check it.</source>
        <translation>Diese Datei hat sich seit dem Scan verändert und wurde daher nicht angerührt. Scannen Sie sie erneut.</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="13"/>
        <source>A file already exists at %1, so nothing was overwritten.</source>
        <translation>Unter %1 liegt bereits eine Datei; es wurde nichts überschrieben.</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="19"/>
        <source>The quarantine folder %1 is not a private folder of yours (a link, another owner, or open to others), so it was not used.</source>
        <translation>Der Quarantäne-Ordner %1 ist kein privater Ordner von Ihnen (eine Verknüpfung, ein anderer Besitzer oder für andere offen) und wurde daher nicht verwendet.</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="27"/>
        <source>The quarantine&apos;s list is a link, belongs to someone else or is open to others, so it was not used.</source>
        <translation>Die Liste der Quarantäne ist eine Verknüpfung, gehört jemand anderem oder ist für andere offen und wurde daher nicht verwendet.</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="34"/>
        <source>The quarantine&apos;s list cannot be read, so the quarantine was left as it is.</source>
        <translation>Die Liste der Quarantäne lässt sich nicht lesen; die Quarantäne wurde unverändert gelassen.</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="39"/>
        <source>This entry&apos;s original place is not a full path, so the file was not put back there.</source>
        <translation>Der ursprüngliche Ort dieses Eintrags ist kein vollständiger Pfad; die Datei wurde dort nicht wieder abgelegt.</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="44"/>
        <source>Only a file named by its full path can be quarantined or restored.</source>
        <translation>Nur eine Datei mit vollständigem Pfad kann in Quarantäne verschoben oder wiederhergestellt werden.</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="49"/>
        <source>Only a regular file can be quarantined.</source>
        <translation>Nur eine gewöhnliche Datei kann in Quarantäne verschoben werden.</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="53"/>
        <source>The file is no longer there.</source>
        <translation>Die Datei ist nicht mehr da.</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="57"/>
        <source>There is no such file in the quarantine.</source>
        <translation>Diese Datei ist nicht in der Quarantäne.</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="61"/>
        <source>The folder to put the file back into no longer exists.</source>
        <translation>Der Ordner, in den die Datei zurück soll, existiert nicht mehr.</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_texts.cpp" line="66"/>
        <source>The file could not be moved (%1); it was left where it was.</source>
        <translation>Die Datei konnte nicht verschoben werden (%1); sie blieb, wo sie war.</translation>
    </message>
</context>
<context>
    <name>QuarantineScreen</name>
    <message>
        <location filename="../scan/QuarantineScreen.qml" line="23"/>
        <source>Quarantine</source>
        <translation>Quarantäne</translation>
    </message>
    <message>
        <location filename="../scan/QuarantineScreen.qml" line="176"/>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <location filename="../scan/QuarantineScreen.qml" line="186"/>
        <source>Delete for ever</source>
        <translation>Endgültig löschen</translation>
    </message>
</context>
<context>
    <name>QuarantineScreenState</name>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="74"/>
        <source>Nothing in quarantine. Files you quarantine after a scan are kept here, unable to run, until you restore or delete them.</source>
        <translation>Nichts in Quarantäne. Dateien, die Sie nach einem Scan in Quarantäne verschieben, bleiben hier und können nicht ausgeführt werden, bis Sie sie wiederherstellen oder löschen.</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="80"/>
        <source>Quarantined files are kept in a private folder where they cannot run. Restore one only if you are sure it is safe.</source>
        <translation>Dateien in Quarantäne liegen in einem privaten Ordner, in dem sie nicht ausgeführt werden können. Stellen Sie eine nur wieder her, wenn Sie sicher sind, dass sie harmlos ist.</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="93"/>
        <source>Quarantined %1</source>
        <translation>In Quarantäne seit %1</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="142"/>
        <source>Restore this file?</source>
        <translation>Diese Datei wiederherstellen?</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="143"/>
        <source>%1 will be put back at %2. It was found to be malware: open it only if you are sure it is safe.</source>
        <translation>%1 wird wieder unter %2 abgelegt. Sie wurde als Malware erkannt: Öffnen Sie sie nur, wenn Sie sicher sind, dass sie harmlos ist.</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="145"/>
        <location filename="../scan/quarantine_screen_state.cpp" line="166"/>
        <location filename="../scan/quarantine_screen_state.cpp" line="181"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="145"/>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="154"/>
        <source>Restored to %1.</source>
        <translation>Wiederhergestellt unter %1.</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="164"/>
        <source>A file is already there</source>
        <translation>Dort liegt schon eine Datei</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="165"/>
        <source>%1 Restore it as %2 instead?</source>
        <translation>%1 Stattdessen als %2 wiederherstellen?</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="166"/>
        <source>Restore as %1</source>
        <translation>Als %1 wiederherstellen</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="179"/>
        <source>Delete for ever?</source>
        <translation>Endgültig löschen?</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="180"/>
        <source>%1, found at %2, will be deleted. This cannot be undone.</source>
        <translation>%1, gefunden unter %2, wird gelöscht. Das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="181"/>
        <source>Delete for ever</source>
        <translation>Endgültig löschen</translation>
    </message>
    <message>
        <location filename="../scan/quarantine_screen_state.cpp" line="189"/>
        <source>Deleted for ever.</source>
        <translation>Endgültig gelöscht.</translation>
    </message>
</context>
<context>
    <name>QuarantineSettingsSection</name>
    <message>
        <location filename="../scan/QuarantineSettingsSection.qml" line="6"/>
        <source>Malware</source>
        <translation>Malware</translation>
    </message>
    <message>
        <location filename="../scan/QuarantineSettingsSection.qml" line="10"/>
        <source>Quarantine</source>
        <translation>Quarantäne</translation>
    </message>
    <message>
        <location filename="../scan/QuarantineSettingsSection.qml" line="11"/>
        <source>Files moved out of reach after a scan: restore or delete them.</source>
        <translation>Nach einem Scan unschädlich gemachte Dateien: wiederherstellen oder löschen.</translation>
    </message>
    <message>
        <location filename="../scan/QuarantineSettingsSection.qml" line="24"/>
        <source>Check new downloads</source>
        <translation>Neue Downloads prüfen</translation>
    </message>
    <message>
        <location filename="../scan/QuarantineSettingsSection.qml" line="25"/>
        <source>Each file that lands in your download folder is checked, and you are told when it is malware.</source>
        <translation>Jede Datei, die in Ihrem Download-Ordner landet, wird geprüft, und Sie erfahren es, wenn sie Malware ist.</translation>
    </message>
</context>
<context>
    <name>Route</name>
    <message>
        <location filename="../route_entries.cpp" line="36"/>
        <source>Home</source>
        <translation>Start</translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="38"/>
        <source>Sign in</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="41"/>
        <source>Locations</source>
        <translation>Standorte</translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="44"/>
        <source>Manage account</source>
        <translation>Konto verwalten</translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="47"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="50"/>
        <source>Security Tools</source>
        <translation>Sicherheitstools</translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="55"/>
        <source>Threat Protection</source>
        <translation>Threat Protection</translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="58"/>
        <source>Dark Web Monitor</source>
        <translation>Dark Web Monitor</translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="61"/>
        <source>Antivirus</source>
        <translation>Virenschutz</translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="64"/>
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message>
        <location filename="../route_entries.cpp" line="67"/>
        <source>Quarantine</source>
        <translation>Quarantäne</translation>
    </message>
</context>
<context>
    <name>ScamRules</name>
    <message>
        <location filename="../scan/scam_rules.cpp" line="33"/>
        <source>Creates urgency or pressure to act fast</source>
        <translation>Erzeugt Dringlichkeit oder Druck, schnell zu handeln</translation>
    </message>
    <message>
        <location filename="../scan/scam_rules.cpp" line="36"/>
        <source>Asks for money, gift cards, or crypto</source>
        <translation>Verlangt Geld, Geschenkkarten oder Kryptowährung</translation>
    </message>
    <message>
        <location filename="../scan/scam_rules.cpp" line="39"/>
        <source>Tries to harvest passwords, codes, or personal details</source>
        <translation>Versucht, Passwörter, Codes oder persönliche Daten abzugreifen</translation>
    </message>
    <message>
        <location filename="../scan/scam_rules.cpp" line="41"/>
        <source>Impersonates a delivery service or government body</source>
        <translation>Gibt sich als Paketdienst oder Behörde aus</translation>
    </message>
    <message>
        <location filename="../scan/scam_rules.cpp" line="49"/>
        <source>Contains a link</source>
        <translation>Enthält einen Link</translation>
    </message>
    <message>
        <location filename="../scan/scam_rules.cpp" line="51"/>
        <source>Uses a shortened link that hides its real destination</source>
        <translation>Verwendet einen Kurzlink, der sein wahres Ziel verbirgt</translation>
    </message>
    <message>
        <location filename="../scan/scam_rules.cpp" line="53"/>
        <source>Link uses a lookalike (punycode) domain</source>
        <translation>Link verwendet eine Doppelgänger-Domain (Punycode)</translation>
    </message>
    <message>
        <location filename="../scan/scam_rules.cpp" line="55"/>
        <source>Link points to a raw IP address, not a real site</source>
        <translation>Link führt zu einer reinen IP-Adresse statt zu einer echten Website</translation>
    </message>
</context>
<context>
    <name>ScanResultCard</name>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="20"/>
        <source>Looks like a scam</source>
        <translation>Sieht nach Betrug aus</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="21"/>
        <location filename="../scan/scan_result_card.cpp" line="25"/>
        <source>Be careful — here&apos;s what stood out:</source>
        <translation>Vorsicht – das ist uns aufgefallen:</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="24"/>
        <source>Possibly a scam</source>
        <translation>Möglicherweise Betrug</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="30"/>
        <source>No obvious red flags</source>
        <translation>Keine offensichtlichen Warnzeichen</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="31"/>
        <source>We didn&apos;t spot common scam signals. Still trust your instincts.</source>
        <translation>Wir haben keine typischen Betrugsmerkmale gefunden. Vertrauen Sie trotzdem Ihrem Gefühl.</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="39"/>
        <source>A link in this message is on a known threat list</source>
        <translation>Ein Link in dieser Nachricht steht auf einer bekannten Bedrohungsliste</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="48"/>
        <source>Dangerous link</source>
        <translation>Gefährlicher Link</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="50"/>
        <source>This link is on a known threat list (%1). Don&apos;t open it.</source>
        <translation>Dieser Link steht auf einer bekannten Bedrohungsliste (%1). Öffnen Sie ihn nicht.</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="51"/>
        <source>This link is on a known threat list. Don&apos;t open it.</source>
        <translation>Dieser Link steht auf einer bekannten Bedrohungsliste. Öffnen Sie ihn nicht.</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="55"/>
        <source>Suspicious</source>
        <translation>Verdächtig</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="56"/>
        <source>This site has hosted malware before. Treat it with caution.</source>
        <translation>Diese Website hat schon Malware verbreitet. Seien Sie vorsichtig.</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="63"/>
        <source>No threats found</source>
        <translation>Keine Bedrohungen gefunden</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="64"/>
        <source>This link isn&apos;t on our threat lists. Stay alert — that&apos;s not a guarantee it&apos;s safe.</source>
        <translation>Dieser Link steht nicht auf unseren Bedrohungslisten. Bleiben Sie wachsam – das garantiert nicht, dass er sicher ist.</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="72"/>
        <source>Malware detected</source>
        <translation>Malware erkannt</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="73"/>
        <source>This file matches known malware (%1). Delete it.</source>
        <translation>Diese Datei entspricht bekannter Malware (%1). Löschen Sie sie.</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="75"/>
        <source>This file matches known malware. Delete it.</source>
        <translation>Diese Datei entspricht bekannter Malware. Löschen Sie sie.</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="78"/>
        <source>No known malware</source>
        <translation>Keine bekannte Malware</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="79"/>
        <source>This file isn&apos;t in the malware database. That&apos;s reassuring but not a 100% guarantee.</source>
        <translation>Diese Datei ist nicht in der Malware-Datenbank. Das ist beruhigend, aber keine 100-prozentige Garantie.</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="93"/>
        <source>Couldn&apos;t check</source>
        <translation>Prüfung nicht möglich</translation>
    </message>
    <message>
        <location filename="../scan/scan_result_card.cpp" line="94"/>
        <source>Please try again in a moment.</source>
        <translation>Bitte versuchen Sie es gleich noch einmal.</translation>
    </message>
</context>
<context>
    <name>ScannerScreen</name>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="36"/>
        <source>Security Tools</source>
        <translation>Sicherheitstools</translation>
    </message>
    <message>
        <location filename="../scan/scanner_wording.cpp" line="13"/>
        <source>Check a link, file, or message before you trust it. We look it up against live threat intelligence — your files never leave the phone.</source>
        <translation>Prüfen Sie einen Link, eine Datei oder eine Nachricht, bevor Sie ihr vertrauen. Wir gleichen sie mit aktuellen Bedrohungsdaten ab – Ihre Dateien verlassen nie das Telefon.</translation>
    </message>
    <message>
        <location filename="../scan/scanner_wording.cpp" line="21"/>
        <source>Check a link, file, or message before you trust it. We look it up against live threat intelligence — your files never leave this computer.</source>
        <translation>Prüfen Sie einen Link, eine Datei oder eine Nachricht, bevor Sie ihr vertrauen. Wir gleichen sie mit aktuellen Bedrohungsdaten ab – Ihre Dateien verlassen nie diesen Computer.</translation>
    </message>
    <message>
        <location filename="../scan/scanner_wording.cpp" line="24"/>
        <source>Pick a file — we hash it on this computer and check the hash against known malware. The file itself never leaves this computer.</source>
        <translation>Wählen Sie eine Datei – wir bilden ihren Hash auf diesem Computer und gleichen ihn mit bekannter Malware ab. Die Datei selbst verlässt nie diesen Computer.</translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="75"/>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="83"/>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="91"/>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="110"/>
        <source>Paste a link to check</source>
        <translation>Link zum Prüfen einfügen</translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="121"/>
        <source>Check link</source>
        <translation>Link prüfen</translation>
    </message>
    <message>
        <location filename="../scan/scanner_wording.cpp" line="16"/>
        <source>Pick a file — we hash it on your device and check the hash against known malware. The file itself never leaves your phone.</source>
        <translation>Wählen Sie eine Datei – wir bilden ihren Hash auf Ihrem Gerät und gleichen ihn mit bekannter Malware ab. Die Datei selbst verlässt nie Ihr Telefon.</translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="153"/>
        <source>Choose a file to check</source>
        <translation>Datei zum Prüfen wählen</translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="173"/>
        <source>Paste a suspicious text or email</source>
        <translation>Verdächtigen Text oder E-Mail einfügen</translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="180"/>
        <source>The message stays on your device. Only links inside it are checked online.</source>
        <translation>Die Nachricht bleibt auf Ihrem Gerät. Nur die Links darin werden online geprüft.</translation>
    </message>
    <message>
        <location filename="../scan/ScannerScreen.qml" line="192"/>
        <source>Check message</source>
        <translation>Nachricht prüfen</translation>
    </message>
</context>
<context>
    <name>SecurityScreen</name>
    <message>
        <location filename="../account/SecurityScreen.qml" line="49"/>
        <source>Check a password</source>
        <translation>Passwort prüfen</translation>
    </message>
    <message>
        <location filename="../account/SecurityScreen.qml" line="59"/>
        <source>Monitor your email</source>
        <translation>E-Mail-Adresse überwachen</translation>
    </message>
    <message>
        <location filename="../account/SecurityScreen.qml" line="72"/>
        <source>Breaches found</source>
        <translation>Datenlecks gefunden</translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="22"/>
        <source>%1 breach found</source>
        <translation>%1 Datenleck gefunden</translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="23"/>
        <source>%1 breaches found</source>
        <translation>%1 Datenlecks gefunden</translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="25"/>
        <source>Review the breaches below and change those passwords.</source>
        <translation>Sehen Sie sich die Datenlecks unten an und ändern Sie die betroffenen Passwörter.</translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="26"/>
        <source>You&apos;re being watched over</source>
        <translation>Wir passen auf Sie auf</translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="27"/>
        <source>We&apos;re keeping an eye on your details. We&apos;ll alert you if they show up in a breach.</source>
        <translation>Wir behalten Ihre Daten im Blick und warnen Sie, wenn sie in einem Datenleck auftauchen.</translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="29"/>
        <source>Stay ahead of leaks</source>
        <translation>Leaks einen Schritt voraus</translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="30"/>
        <source>Check a password or add an email to start monitoring the dark web for your details.</source>
        <translation>Prüfen Sie ein Passwort oder fügen Sie eine E-Mail-Adresse hinzu, um das Dark Web nach Ihren Daten zu überwachen.</translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="32"/>
        <source>Found in a breach</source>
        <translation>In einem Datenleck gefunden</translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="33"/>
        <source>No breaches found</source>
        <translation>Keine Datenlecks gefunden</translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="34"/>
        <source>Watching</source>
        <translation>Wird überwacht</translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="35"/>
        <source>Add an email to monitor</source>
        <translation>E-Mail-Adresse zur Überwachung hinzufügen</translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="36"/>
        <source>Add another email</source>
        <translation>Weitere E-Mail-Adresse hinzufügen</translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="37"/>
        <source>Now monitoring %1</source>
        <translation>%1 wird jetzt überwacht</translation>
    </message>
    <message>
        <location filename="../account/security_screen_state.cpp" line="38"/>
        <source>Couldn&apos;t add that email. Try again.</source>
        <translation>Die E-Mail-Adresse konnte nicht hinzugefügt werden. Versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>ServerList</name>
    <message>
        <location filename="../home/ServerList.qml" line="42"/>
        <source>Countries, cities, or servers</source>
        <translation>Länder, Städte oder Server</translation>
    </message>
    <message>
        <location filename="../home/ServerList.qml" line="71"/>
        <source>Available now</source>
        <translation>Jetzt verfügbar</translation>
    </message>
    <message>
        <location filename="../home/ServerList.qml" line="156"/>
        <source>Coming soon</source>
        <translation>Demnächst</translation>
    </message>
    <message>
        <location filename="../home/ServerList.qml" line="197"/>
        <source>Soon</source>
        <translation>Bald</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="30"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="41"/>
        <source>VPN</source>
        <translation>VPN</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="45"/>
        <location filename="../settings/SettingsScreen.qml" line="56"/>
        <source>Auto-connect on launch</source>
        <translation>Beim Start automatisch verbinden</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="46"/>
        <source>Secure your connection automatically every time you open Pelmora.</source>
        <translation>Sichern Sie Ihre Verbindung automatisch bei jedem Öffnen von Pelmora.</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="71"/>
        <location filename="../settings/SettingsScreen.qml" line="83"/>
        <source>Kill switch</source>
        <translation>Kill Switch</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="72"/>
        <source>Block internet traffic if the VPN drops unexpectedly.</source>
        <translation>Internetverkehr blockieren, wenn das VPN unerwartet abbricht.</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="100"/>
        <source>Block when the app is not running</source>
        <translation>Auch blockieren, wenn die App nicht läuft</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="101"/>
        <source>Keeps the kill switch&apos;s block after you quit Pelmora VPN or restart the computer, until you turn it off.</source>
        <translation>Behält die Sperre des Kill Switch bei, nachdem Sie Pelmora VPN beendet oder den Computer neu gestartet haben, bis Sie sie ausschalten.</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="125"/>
        <source>Spread the word</source>
        <translation>Weitersagen</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="129"/>
        <source>Tell a friend</source>
        <translation>Einem Freund empfehlen</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="130"/>
        <source>Share Pelmora VPN with the people you care about.</source>
        <translation>Teilen Sie Pelmora VPN mit den Menschen, die Ihnen wichtig sind.</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="142"/>
        <source>Rate Pelmora VPN</source>
        <translation>Pelmora VPN bewerten</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="153"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="157"/>
        <source>Contact support</source>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="170"/>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="171"/>
        <source>How we handle your data.</source>
        <translation>Wie wir mit Ihren Daten umgehen.</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="181"/>
        <source>Terms of Service</source>
        <translation>Nutzungsbedingungen</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="182"/>
        <source>The rules of using Pelmora VPN.</source>
        <translation>Die Regeln für die Nutzung von Pelmora VPN.</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="203"/>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="207"/>
        <source>Check for updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="234"/>
        <source>Pelmora VPN</source>
        <translation>Pelmora VPN</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="192"/>
        <source>Copy diagnostics</source>
        <translation>Diagnosedaten kopieren</translation>
    </message>
    <message>
        <location filename="../settings/SettingsScreen.qml" line="193"/>
        <source>Version, desktop, tunnel and this run&apos;s log, without secrets.</source>
        <translation>Version, Desktop, Tunnel und das Protokoll dieses Laufs, ohne Geheimnisse.</translation>
    </message>
</context>
<context>
    <name>SettingsScreenState</name>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="96"/>
        <source>Checking…</source>
        <translation>Wird geprüft …</translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="96"/>
        <source>Make sure you have the latest version.</source>
        <translation>Stellen Sie sicher, dass Sie die neueste Version haben.</translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="100"/>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="100"/>
        <source>Made with care by Brantlow.</source>
        <translation>Mit Sorgfalt gemacht von Brantlow.</translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="108"/>
        <source>Pelmora VPN is published by Brantlow. All rights reserved.</source>
        <translation>Pelmora VPN wird von Brantlow herausgegeben. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="137"/>
        <source>Enjoying Pelmora? Leave a review on the App Store.</source>
        <translation>Gefällt Ihnen Pelmora? Schreiben Sie eine Bewertung im App Store.</translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="138"/>
        <source>Enjoying Pelmora? Leave a review on %1.</source>
        <translation>Gefällt Ihnen Pelmora? Schreiben Sie eine Bewertung auf %1.</translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="142"/>
        <source>Check out Pelmora VPN — a private, fast VPN that blocks ads, trackers and scam sites. %1</source>
        <translation>Schau dir Pelmora VPN an – ein privates, schnelles VPN, das Werbung, Tracker und Betrugsseiten blockiert. %1</translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="147"/>
        <source>Pelmora VPN</source>
        <translation>Pelmora VPN</translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="151"/>
        <source>You&apos;re on the latest version of Pelmora.</source>
        <translation>Sie haben die neueste Version von Pelmora.</translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="156"/>
        <source>Update available</source>
        <translation>Update verfügbar</translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="156"/>
        <source>Update available (v%1)</source>
        <translation>Update verfügbar (v%1)</translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="161"/>
        <source>A newer version of Pelmora is available. Download it for the latest fixes and protection.</source>
        <translation>Eine neuere Version von Pelmora ist verfügbar. Laden Sie sie herunter für die neuesten Korrekturen und den neuesten Schutz.</translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="162"/>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <location filename="../settings/settings_screen_state.cpp" line="162"/>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
</context>
<context>
    <name>SideRail</name>
    <message>
        <location filename="../home/SideRail.qml" line="136"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>SoonBadge</name>
    <message>
        <location filename="../ui/SoonBadge.qml" line="6"/>
        <source>Soon</source>
        <translation>Bald</translation>
    </message>
</context>
<context>
    <name>Spinner</name>
    <message>
        <location filename="../ui/Spinner.qml" line="17"/>
        <source>Busy</source>
        <translation>Beschäftigt</translation>
    </message>
</context>
<context>
    <name>ThreatActionsState</name>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="52"/>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="80"/>
        <source>Quarantined</source>
        <translation>In Quarantäne</translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="81"/>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="86"/>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="150"/>
        <source>Quarantine this file?</source>
        <translation>Diese Datei in Quarantäne verschieben?</translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="151"/>
        <source>%1 will be moved into the quarantine, where it cannot run. You can restore it from there.</source>
        <translation>%1 wird in die Quarantäne verschoben, wo sie nicht ausgeführt werden kann. Von dort können Sie sie wiederherstellen.</translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="153"/>
        <location filename="../scan/threat_actions_state.cpp" line="177"/>
        <location filename="../scan/threat_actions_state.cpp" line="208"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="153"/>
        <source>Quarantine</source>
        <translation>In Quarantäne</translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="164"/>
        <location filename="../scan/threat_actions_state.cpp" line="228"/>
        <source>Moved into the quarantine.</source>
        <translation>In die Quarantäne verschoben.</translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="175"/>
        <source>Delete this file for ever?</source>
        <translation>Diese Datei endgültig löschen?</translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="176"/>
        <source>%1 will be deleted. This cannot be undone.</source>
        <translation>%1 wird gelöscht. Das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="177"/>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="187"/>
        <source>Deleted.</source>
        <translation>Gelöscht.</translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="201"/>
        <source>Quarantine every file found?</source>
        <translation>Alle gefundenen Dateien in Quarantäne verschieben?</translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="203"/>
        <source>The file found will be moved into the quarantine, where it cannot run. You can restore it from there.</source>
        <translation>Die gefundene Datei wird in die Quarantäne verschoben, wo sie nicht ausgeführt werden kann. Von dort können Sie sie wiederherstellen.</translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="205"/>
        <source>The %1 files found will be moved into the quarantine, where they cannot run. You can restore them from there.</source>
        <translation>Die %1 gefundenen Dateien werden in die Quarantäne verschoben, wo sie nicht ausgeführt werden können. Von dort können Sie sie wiederherstellen.</translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="208"/>
        <source>Quarantine all</source>
        <translation>Alle in Quarantäne</translation>
    </message>
    <message>
        <location filename="../scan/threat_actions_state.cpp" line="229"/>
        <source>%1 files moved into the quarantine.</source>
        <translation>%1 Dateien in die Quarantäne verschoben.</translation>
    </message>
</context>
<context>
    <name>ThreatList</name>
    <message>
        <location filename="../scan/ThreatList.qml" line="100"/>
        <source>Show in folder</source>
        <translation>Im Ordner zeigen</translation>
    </message>
    <message>
        <location filename="../scan/ThreatList.qml" line="110"/>
        <source>Quarantine</source>
        <translation>In Quarantäne</translation>
    </message>
    <message>
        <location filename="../scan/ThreatList.qml" line="121"/>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location filename="../scan/ThreatList.qml" line="162"/>
        <source>Quarantine all</source>
        <translation>Alle in Quarantäne</translation>
    </message>
</context>
<context>
    <name>ThreatProtection</name>
    <message>
        <location filename="../threat/threat_status.cpp" line="10"/>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <location filename="../threat/threat_status.cpp" line="12"/>
        <source>Protecting you</source>
        <translation>Schützt Sie</translation>
    </message>
    <message>
        <location filename="../threat/threat_status.cpp" line="14"/>
        <source>Connect VPN to start</source>
        <translation>Zum Starten VPN verbinden</translation>
    </message>
    <message>
        <location filename="../threat/threat_status.cpp" line="19"/>
        <source>Turn on</source>
        <translation>Einschalten</translation>
    </message>
    <message>
        <location filename="../threat/threat_status.cpp" line="20"/>
        <source>Turn off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <location filename="../threat/threat_protection_setting.cpp" line="51"/>
        <source>Could not save: %1</source>
        <translation>Speichern nicht möglich: %1</translation>
    </message>
</context>
<context>
    <name>ThreatProtectionScreen</name>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="35"/>
        <location filename="../threat/ThreatProtectionScreen.qml" line="155"/>
        <source>Threat Protection</source>
        <translation>Threat Protection</translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="167"/>
        <source>Blocks dangerous and scam websites, hidden trackers, and the intrusive ads they push — across every app, the moment you connect.</source>
        <translation>Blockiert gefährliche und betrügerische Websites, versteckte Tracker und die aufdringliche Werbung, die sie ausspielen – in jeder App, sobald Sie verbunden sind.</translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="189"/>
        <source>What we block</source>
        <translation>Was wir blockieren</translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="197"/>
        <source>Ads</source>
        <translation>Werbung</translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="198"/>
        <source>The annoying banners, pop-ups and video ads on every site you visit.</source>
        <translation>Die lästigen Banner, Pop-ups und Videoanzeigen auf jeder Website, die Sie besuchen.</translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="203"/>
        <source>Trackers</source>
        <translation>Tracker</translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="204"/>
        <source>The invisible code that follows you from site to site to build an ad profile.</source>
        <translation>Der unsichtbare Code, der Ihnen von Website zu Website folgt, um ein Werbeprofil zu erstellen.</translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="209"/>
        <source>Malware</source>
        <translation>Malware</translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="210"/>
        <source>Sites that try to install viruses, ransomware or spyware on your device.</source>
        <translation>Websites, die versuchen, Viren, Ransomware oder Spyware auf Ihrem Gerät zu installieren.</translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="215"/>
        <source>Scam websites</source>
        <translation>Betrugsseiten</translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="216"/>
        <source>Pages pretending to be your bank, the post office, Apple, the ATO — designed to steal your details.</source>
        <translation>Seiten, die sich als Ihre Bank, die Post, Apple oder das Finanzamt ausgeben – gemacht, um Ihre Daten zu stehlen.</translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="222"/>
        <source>Security tools</source>
        <translation>Sicherheitstools</translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="237"/>
        <source>Check a link, file or message</source>
        <translation>Link, Datei oder Nachricht prüfen</translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="238"/>
        <source>Scan something suspicious before you trust it</source>
        <translation>Scannen Sie Verdächtiges, bevor Sie ihm vertrauen</translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="256"/>
        <source>Scan this device</source>
        <translation>Dieses Gerät scannen</translation>
    </message>
    <message>
        <location filename="../threat/ThreatProtectionScreen.qml" line="257"/>
        <source>Check your downloads, a folder or your apps for malware</source>
        <translation>Prüfen Sie Ihre Downloads, einen Ordner oder Ihre Apps auf Malware</translation>
    </message>
</context>
<context>
    <name>ThreatReasons</name>
    <message>
        <location filename="../scan/threat_reasons.cpp" line="8"/>
        <source>Known malware</source>
        <translation>Bekannte Malware</translation>
    </message>
    <message>
        <location filename="../scan/threat_reasons.cpp" line="12"/>
        <source>Known-bad location</source>
        <translation>Bekannt gefährlicher Ort</translation>
    </message>
    <message>
        <location filename="../scan/threat_reasons.cpp" line="16"/>
        <source>Known-bad app</source>
        <translation>Bekannt gefährliche App</translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <location filename="../settings/UpdateBanner.qml" line="67"/>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <location filename="../settings/UpdateBanner.qml" line="95"/>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>UpdateGate</name>
    <message>
        <location filename="../settings/UpdateGate.qml" line="36"/>
        <source>Update required</source>
        <translation>Update erforderlich</translation>
    </message>
    <message>
        <location filename="../settings/UpdateGate.qml" line="62"/>
        <source>Download update</source>
        <translation>Update herunterladen</translation>
    </message>
</context>
<context>
    <name>UpdatePrompts</name>
    <message>
        <location filename="../settings/update_prompts.cpp" line="37"/>
        <source>A new version of Pelmora is available (v%1). Update for the latest fixes and protection.</source>
        <translation>Eine neue Version von Pelmora ist verfügbar (v%1). Aktualisieren Sie für die neuesten Korrekturen und den neuesten Schutz.</translation>
    </message>
    <message>
        <location filename="../settings/update_prompts.cpp" line="41"/>
        <source>A new version of Pelmora is available. Update for the latest fixes and protection.</source>
        <translation>Eine neue Version von Pelmora ist verfügbar. Aktualisieren Sie für die neuesten Korrekturen und den neuesten Schutz.</translation>
    </message>
    <message>
        <location filename="../settings/update_prompts.cpp" line="48"/>
        <source>A newer version of Pelmora is needed to keep your connection secure. Download the update to continue.</source>
        <translation>Eine neuere Version von Pelmora ist nötig, um Ihre Verbindung sicher zu halten. Laden Sie das Update herunter, um fortzufahren.</translation>
    </message>
</context>
</TS>
