#pragma once

// Why the tunnel service does not run a program outside the VPN: the codes of its errors on the
// bus and the texts the app and the CLI show.
namespace SplitTunnelTexts {

inline constexpr auto cgroupMissingCode = "cgroup_missing";
inline constexpr auto cgroupMissing =
    "Apps outside the VPN need cgroup v2, which is not mounted on this system.";
inline constexpr auto nftablesMissingCode = "nftables_missing";
inline constexpr auto nftablesMissing =
    "Apps outside the VPN need nftables, which is not installed. Install the nftables package.";
inline constexpr auto notOwnerCode = "not_owner";
inline constexpr auto notOwner = "Only the user who started a program can run it outside the VPN.";
inline constexpr auto processGoneCode = "process_gone";
inline constexpr auto processGone = "The program has already ended; nothing was moved outside the VPN.";
inline constexpr auto notAProcessCode = "not_a_process";
inline constexpr auto notAProcess = "The service was not handed a running program.";
inline constexpr auto groupFailedCode = "group_failed";
inline constexpr auto groupFailed = "The group of apps outside the VPN could not be made.";

} // namespace SplitTunnelTexts
