#!/bin/bash
# The manual's GNU parallel recipe, docs/recipes/tune-parallel-ssh.sh, run as it is over ssh to
# this machine: an sshd of the test's own on 127.0.0.1 (its own port, host key, user key and
# config in the private folder), its merge the unsharded tune's table and network, byte for
# byte. sshd as root needs /run/sshd, which only the system makes, and the login's files land in
# the user's home: sshd runs in a mount namespace of its own, a fresh tmpfs on /run and on the
# home there, so nothing of the system's is read or written; it is stopped by its process id.
# Usage: TuneParallelSsh.sh TOVRIM_CLI SOURCE_DIR
. "$(dirname "$0")/RecipeTest.sh" TuneParallelSsh "$@"
expect_in_manual "$recipes/tune-parallel-ssh.sh"
for tool in parallel rsync ssh ssh-keygen /usr/sbin/sshd unshare; do
  command -v "$tool" >/dev/null || skip "$tool is missing (Debian packages parallel, rsync, openssh-client, openssh-server)"
done

keys=$work/ssh
mkdir -m 700 "$keys"
ssh-keygen -q -t ed25519 -N '' -f "$keys/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$keys/user_key"
cp "$keys/user_key.pub" "$keys/authorized_keys"
port=$(free_port)
login_home=$(getent passwd "$(id -un)" | cut -d: -f6)
case "$work/" in "$login_home"/*) skip "the private folder $work lies in the home that sshd's namespace covers" ;; esac
cat > "$keys/sshd_config" <<CONF
Port $port
ListenAddress 127.0.0.1
HostKey $keys/host_key
PidFile none
AuthorizedKeysFile $keys/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PrintMotd no
PrintLastLog no
SetEnv PATH=$work/bin:/usr/bin:/bin
CONF
echo "[127.0.0.1]:$port $(cat "$keys/host_key.pub")" > "$keys/known_hosts"
cat > "$keys/ssh_config" <<CONF
Host tovrim-test
  HostName 127.0.0.1
  Port $port
  IdentityFile $keys/user_key
  IdentitiesOnly yes
  UserKnownHostsFile $keys/known_hosts
  GlobalKnownHostsFile /dev/null
  StrictHostKeyChecking yes
  BatchMode yes
CONF

sshd_pid=
stop_daemons() {
  if [ -n "$sshd_pid" ]; then
    kill "$sshd_pid" 2>/dev/null || true
    wait "$sshd_pid" 2>/dev/null || true
  fi
}
unshare --mount --propagation private sh -c \
  'mount -t tmpfs tovrim-sshd /run && mkdir -m 755 /run/sshd && mount -t tmpfs tovrim-home "$1" && exec "$(command -v sshd || echo /usr/sbin/sshd)" -D -e -f "$2"' \
  sh "$login_home" "$keys/sshd_config" > "$keys/sshd.log" 2>&1 &
sshd_pid=$!
ssh_test() { ssh -F "$keys/ssh_config" tovrim-test true; }
if ! wait_for ssh_test; then
  cat "$keys/sshd.log"
  skip "sshd did not start here, or took no login (its log above; it needs a mount namespace of its own)"
fi

export HOSTS=tovrim-test FILES=sums.data PARALLEL_SSH="ssh -F $keys/ssh_config"
expect_unsharded parallel-ssh sh "$recipes/tune-parallel-ssh.sh"
