// Debian's Chromium, headless: WebGL on SwiftShader, no browser download.
import { accessSync } from 'node:fs';

export function launchOptions(extra = []) {
  const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';
  accessSync(executablePath);
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist', ...extra];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return { executablePath, headless: true, args, protocolTimeout: 120000 };
}
